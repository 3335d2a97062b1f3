#include "asset_scheme.h"

#include <memory>
#include <string>

#include "gobject_ptr.h"

namespace velmor::host {
namespace {

struct SoupHeadersUnref {
  void operator()(SoupMessageHeaders* headers) const { soup_message_headers_unref(headers); }
};

void free_string(gpointer string) { std::default_delete<std::string>{}(static_cast<std::string*>(string)); }

void fail(WebKitURISchemeRequest* request, GIOErrorEnum code, const char* message) {
  const GErrorPtr error{g_error_new_literal(G_IO_ERROR, code, message)};
  webkit_uri_scheme_request_finish_error(request, error.get());
}

void serve_asset(WebKitURISchemeRequest* request, gpointer data) {
  const auto& store = *static_cast<const AssetStore*>(data);

  // Lenient and still encoded: odd paths are the store's to judge, and it decodes them itself.
  const auto flags = static_cast<GUriFlags>(G_URI_FLAGS_ENCODED | G_URI_FLAGS_PARSE_RELAXED);
  const GUriPtr uri{g_uri_parse(webkit_uri_scheme_request_get_uri(request), flags, nullptr)};
  const char* host = uri ? g_uri_get_host(uri.get()) : nullptr;
  if (host == nullptr || std::string_view(host) != kAssetHost) {
    fail(request, G_IO_ERROR_NOT_FOUND, "no such origin");
    return;
  }

  auto asset = store.get(g_uri_get_path(uri.get()));
  if (!asset) {
    fail(request, G_IO_ERROR_FAILED, "the asset store cannot serve the page");
    return;
  }
  // The request path may carry a route token; only the store's key is logged.
  g_debug("served %s", asset->path.c_str());

  // The stream takes the decompressed file over rather than a copy: some files are megabytes.
  const auto size = static_cast<gint64>(asset->bytes.size());
  auto owned = std::make_unique<std::string>(std::move(asset->bytes));
  const GBytesPtr bytes{g_bytes_new_with_free_func(owned->data(), owned->size(), free_string, owned.get())};
  owned.release();  // freed with the bytes
  const GObjectPtr<GInputStream> stream{g_memory_input_stream_new_from_bytes(bytes.get())};
  const GObjectPtr<WebKitURISchemeResponse> response{webkit_uri_scheme_response_new(stream.get(), size)};
  const std::string content_type(asset->content_type);
  webkit_uri_scheme_response_set_status(response.get(), 200, nullptr);

  // Once headers are set, WebKit reads the content type from them too.
  std::unique_ptr<SoupMessageHeaders, SoupHeadersUnref> headers{
      soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE)};
  soup_message_headers_set_content_type(headers.get(), content_type.c_str(), nullptr);
  soup_message_headers_append(headers.get(), "Content-Security-Policy",
                              std::string(store.content_security_policy()).c_str());
  soup_message_headers_append(headers.get(), "X-Content-Type-Options", "nosniff");
  webkit_uri_scheme_response_set_http_headers(response.get(), headers.release());  // takes ownership
  webkit_uri_scheme_response_set_content_type(response.get(), content_type.c_str());

  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

}  // namespace

void register_asset_scheme(WebKitWebContext* context, const AssetStore& store) {
  const std::string scheme(kAssetScheme);
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), serve_asset,
                                         const_cast<AssetStore*>(&store), nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

}  // namespace velmor::host
