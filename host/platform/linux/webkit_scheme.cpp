#include "webkit_scheme.hpp"

#include <gio/gio.h>

#include <memory>
#include <string>

#include "embedded_pages.hpp"
#include "page_table.hpp"

namespace duzov::gtk {
namespace {

constexpr char kPageHost[] = "main";

// Page paths begin with "/", so "/index.html" becomes kResourcePrefix followed by "/index.html".
std::string resourcePath(std::string_view pagePath) {
  return std::string(pages::kResourcePrefix) + std::string(pagePath);
}

bool isEmbedded(std::string_view pagePath) {
  // Only whether the resource exists matters here, so its size and flags are not requested.
  return g_resources_get_info(resourcePath(pagePath).c_str(), G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr,
                              nullptr, nullptr);
}

void failRequest(WebKitURISchemeRequest* request, const std::string& message) {
  // Every failure uses the not-found code; the message tells the cases apart.
  GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, message.c_str());
  webkit_uri_scheme_request_finish_error(request, error);
  g_error_free(error);
}

void serve(WebKitURISchemeRequest* request, gpointer) {
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  GUri* parsed = g_uri_parse(uri, G_URI_FLAGS_NONE, nullptr);
  // A URI that cannot be parsed, a missing host (g_strcmp0 accepts null) and any host other than
  // "main" are all refused the same way.
  if (parsed == nullptr || g_strcmp0(g_uri_get_host(parsed), kPageHost) != 0) {
    if (parsed != nullptr) g_uri_unref(parsed);
    failRequest(request, std::string("no such page: ") + uri);
    return;
  }
  // The path is copied before the URI is released, because the string returned by g_uri_get_path
  // belongs to parsed.
  const std::string requested = g_uri_get_path(parsed);
  g_uri_unref(parsed);

  // Resolution falls back to the main page. A lookup failure below therefore means that even the
  // fallback page is absent from the bundle.
  const auto pagePath = pages::resolvePagePath(requested, isEmbedded);
  GBytes* bytes = g_resources_lookup_data(resourcePath(pagePath).c_str(),
                                          G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr);
  if (bytes == nullptr) {
    failRequest(request, "the pages are missing from this executable: " + pagePath);
    return;
  }
  GInputStream* body = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response =
      webkit_uri_scheme_response_new(body, static_cast<gint64>(g_bytes_get_size(bytes)));
  webkit_uri_scheme_response_set_status(response, 200, nullptr);
  const std::string contentType(pages::contentTypeFor(pagePath));
  webkit_uri_scheme_response_set_content_type(response, contentType.c_str());
  // The header set replaces the response's headers, so it carries the type as well.
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", contentType.c_str());
  // Only HTML pages get a policy; scripts, styles and images are served without one.
  if (pages::isHtmlPath(pagePath)) {
    soup_message_headers_append(headers, "Content-Security-Policy",
                                std::string(pages::embeddedPagePolicy(pagePath)).c_str());
  }
  // no-cache makes WebKit revalidate with the scheme handler instead of reusing a stored copy.
  soup_message_headers_append(headers, "Cache-Control", "no-cache");
  webkit_uri_scheme_response_set_http_headers(response, headers);  // takes ownership
  webkit_uri_scheme_request_finish_with_response(request, response);
  // These lines drop this function's own references, once the request has been finished with the
  // response.
  g_object_unref(response);
  g_object_unref(body);
  g_bytes_unref(bytes);
}

}  // namespace

std::string pageAddress(std::string_view page) {
  std::string address = std::string(kPageScheme) + "://" + std::string(kPageHost) + "/";
  if (!page.empty() && page.front() == '/') page.remove_prefix(1);
  return address + std::string(page);
}

void registerPageScheme(WebKitWebContext* context) {
  const std::string scheme(kPageScheme);
  // serve takes no user data, so both the data pointer and its destroy function are null.
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), &serve, nullptr, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

}  // namespace duzov::gtk
