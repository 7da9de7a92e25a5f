#pragma once

// The program's compiled-in resources (help manual, pictures) live in the
// frame library; a static library's resources must be registered by hand.
namespace orvita {
void InitResources();
}
