// A stand-in for corert that is a library but exports no start entry.
#include "tests/launcher/test_runtime_unload.h"

extern "C" __attribute__((visibility("default"))) int GetStartEntryMissing() { return 0; }
