#pragma once
// The core's process-wide registrations: the stored-value script verbs and the count-down timers' reset
// for a restart in the same process.
void RegisterCoreFeature();
