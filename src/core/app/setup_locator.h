#pragma once

// Registers the shared services, each created lazily at its first lookup, and the platform ports
// that need no widget.
void setupLocator();
