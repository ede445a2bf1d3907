#pragma once
// The notifications' entry into the main scene: the leave reminders, the router of tapped notifications
// and the desktop delivery with its banner.
void RegisterNotificationFeature();
