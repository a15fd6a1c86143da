#pragma once

// What the app:// scheme needs to know about the embedded pages, kept free of GTK and
// WebKit so that it runs under GoogleTest and in the packing tool.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace duzov::pages {

// The embedded path served for a request path: the path as given, then with ".html",
// then with "/index.html", else the main page "/index.html". `exists` tells whether an
// embedded file has that path.
std::string resolvePagePath(std::string_view requestPath,
                            const std::function<bool(std::string_view)>& exists);

// The Content-Type for a file of the page set, by its extension.
std::string_view contentTypeFor(std::string_view path);

bool isHtmlPath(std::string_view path);

// The bodies of the inline <script> elements of an HTML page (those without a src
// attribute), exactly as they stand between the tags, in document order.
std::vector<std::string_view> inlineScripts(std::string_view html);

// The CSP source expression admitting one inline script: 'sha256-' + Base64 of its digest.
std::string scriptHashSource(std::string_view script);

// The policy with the given sources appended to its script-src directive (one is added
// after the others when the policy has none).
std::string policyWithScriptSources(std::string_view policy,
                                    const std::vector<std::string>& sources);

// The policy for one HTML page: the built-in policy admitting that page's inline scripts.
std::string policyForPage(std::string_view policy, std::string_view html);

}  // namespace duzov::pages
