#pragma once

// Defined by the source file that asset_gen writes at build time from the client's release build.

#include <span>
#include <string_view>

#include "asset_store.h"

namespace velmor::host {

// Every file of the client build except its policy file, sorted by path.
std::span<const EmbeddedAsset> embedded_asset_table();

// The text of the build's `content-security-policy` file; empty if the build had none.
std::string_view embedded_content_security_policy();

}  // namespace velmor::host
