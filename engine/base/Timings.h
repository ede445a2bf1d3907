#pragma once
// A start-up and frame-time report a person can read (`finmerry --timings`). When on, start-up phases
// are marked as they end and printed to standard error with the first frame; frame times go into a
// fixed histogram (no allocation per frame) whose percentiles are printed at quit. Off, every call
// returns at once.
#include <string>
#include <string_view>

namespace eng::Timings {

void Enable(bool on);
bool Enabled();

// Milliseconds since the process was started (exec), as far as the system says (10 ms steps for the part
// before this library was loaded, then exact).
double SinceExecMs();

// A start-up phase ended now ("tables", "store", ...). The first frame prints the phases.
void Mark(std::string_view phase);
// Time spent in something that runs inside other phases (sprite pictures made on the frame thread).
void Add(std::string_view what, double ms, int count = 1);
// Something that happened off the frame thread (the sound device opened): noted with its time.
void Note(std::string_view what);

// One frame's logic and drawing, in seconds.
void Frame(double seconds);

// The start-up lines (phases in order, with the time each took and since exec).
std::string StartupReport();
// Frame-time percentiles: count, p50, p90, p99, max.
std::string FrameReport();

// Called by the engine after its first frame and by the app at quit: print the reports when enabled.
void PrintStartup();
void PrintFrames();

}  // namespace eng::Timings
