/// @file ClosedPort.h A loopback port for tests that need the backend unreachable.
#pragma once

/// A loopback port where nothing listens: every connection is refused.
int ClosedPort();
