#pragma once
// Mesa's software driver keeps a few allocations for the life of the process
// that only its globals point to. When SDL unloads it at shutdown they look
// leaked, from an unknown module. Tests that open a GL context pin the loaded
// libraries so the driver is never unloaded, and GlDriverLeaks.cpp tells
// LeakSanitizer to ignore what is left inside the driver itself.

namespace ff {

// Keeps every shared library loaded so far in memory until the process exits.
void PinLoadedLibraries();

}  // namespace ff
