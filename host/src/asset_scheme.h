#pragma once

#include <webkit2/webkit2.h>

#include "asset_store.h"

namespace velmor::host {

// Serves `store` on velmor://app/ in `context`: every path gets a file (the page for any path that
// is not one) with its content type and the store's Content-Security-Policy. The scheme is secure
// and CORS-enabled, so the page has the web platform of an https origin. `store` must outlive
// `context`.
void register_asset_scheme(WebKitWebContext* context, const AssetStore& store);

}  // namespace velmor::host
