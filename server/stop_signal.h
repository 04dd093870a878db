// Ending velsite cleanly on SIGTERM and SIGINT.
#pragma once

namespace velsite {

// Holds SIGTERM and SIGINT back from every thread started afterwards, so that
// WaitForStopSignal alone receives them. Call first thing in main.
void BlockStopSignals();

// Waits until SIGTERM or SIGINT arrives; gives the signal's number.
int WaitForStopSignal();

// Sends SIGTERM to this process, ending WaitForStopSignal.
void RequestStop();

}  // namespace velsite
