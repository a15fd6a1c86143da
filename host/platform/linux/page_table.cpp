#include "page_table.hpp"

#include <glib.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>
#include <utility>

namespace duzov::pages {
namespace {

// Fallback for any request that matches no embedded file.
constexpr std::string_view kMainPage = "/index.html";

std::string lowerCase(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

std::string_view extensionOf(std::string_view path) {
  const auto slash = path.rfind('/');
  const auto dot = path.rfind('.');
  // A dot before the last slash belongs to a folder name, so "/v1.2/readme" has no extension while
  // "/app.min.js" gives "js".
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) {
    return {};
  }
  return path.substr(dot + 1);
}

// Only ASCII whitespace separates attributes; std::isspace is not used, so the locale has no
// effect.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// Finds `needle` in `haystack` from `from`, ignoring ASCII letter case.
std::size_t findNoCase(std::string_view haystack, std::string_view needle, std::size_t from) {
  // Also guards the loop bound below against unsigned wrap when the needle is longer.
  if (needle.size() > haystack.size()) return std::string_view::npos;
  for (std::size_t i = from; i + needle.size() <= haystack.size(); ++i) {
    bool match = true;
    for (std::size_t j = 0; j < needle.size(); ++j) {
      if (std::tolower(static_cast<unsigned char>(haystack[i + j])) !=
          std::tolower(static_cast<unsigned char>(needle[j]))) {
        match = false;
        break;
      }
    }
    if (match) return i;
  }
  return std::string_view::npos;
}

// Reads the attributes of a start tag from just after its name. Returns the position
// after the closing '>' and whether a src attribute was among them.
std::pair<std::size_t, bool> readScriptAttributes(std::string_view html, std::size_t pos) {
  bool hasSrc = false;
  while (pos < html.size()) {
    while (pos < html.size() && (isSpace(html[pos]) || html[pos] == '/')) ++pos;
    if (pos >= html.size()) break;
    // The '>' ends the tag only outside a value, since quoted values are skipped whole below.
    if (html[pos] == '>') return {pos + 1, hasSrc};
    const auto nameStart = pos;
    while (pos < html.size() && !isSpace(html[pos]) && html[pos] != '=' && html[pos] != '>' &&
           html[pos] != '/') {
      ++pos;
    }
    // Attribute names compare without case, so SRC or Src also mark the script as external.
    if (lowerCase(html.substr(nameStart, pos - nameStart)) == "src") hasSrc = true;
    while (pos < html.size() && isSpace(html[pos])) ++pos;
    if (pos < html.size() && html[pos] == '=') {
      ++pos;
      while (pos < html.size() && isSpace(html[pos])) ++pos;
      if (pos < html.size() && (html[pos] == '"' || html[pos] == '\'')) {
        const char quote = html[pos];
        const auto end = html.find(quote, pos + 1);
        // An unclosed quote consumes the rest of the page, and the function then returns the
        // page's end.
        pos = end == std::string_view::npos ? html.size() : end + 1;
      } else {
        while (pos < html.size() && !isSpace(html[pos]) && html[pos] != '>') ++pos;
      }
    }
  }
  // Input ran out before '>': the body start is the end of the page, so no "</script" follows it.
  return {html.size(), hasSrc};
}

}  // namespace

std::string resolvePagePath(std::string_view requestPath,
                            const std::function<bool(std::string_view)>& exists) {
  // Normalises the path so it always starts with '/', and an empty request becomes "/".
  std::string path(requestPath.empty() ? "/" : requestPath);
  if (path.front() != '/') path.insert(path.begin(), '/');
  const bool endsInSlash = path.back() == '/';
  // For "/menu" the candidates are "/menu", "/menu.html" and "/menu/index.html"; for "/shop/" they
  // are "/shop/", "" and "/shop/index.html".
  const std::array<std::string, 3> candidates{
      path, endsInSlash ? std::string() : path + ".html",
      endsInSlash ? path + "index.html" : path + "/index.html"};
  for (const auto& candidate : candidates) {
    // Empty and slash-ending candidates are skipped without calling exists, so a folder path is
    // never served as a file.
    if (!candidate.empty() && !candidate.ends_with('/') && exists(candidate)) return candidate;
  }
  return std::string(kMainPage);
}

std::string_view contentTypeFor(std::string_view path) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 16> kTypes{{
      {"html", "text/html; charset=utf-8"},
      {"htm", "text/html; charset=utf-8"},
      {"js", "text/javascript; charset=utf-8"},
      {"mjs", "text/javascript; charset=utf-8"},
      {"css", "text/css; charset=utf-8"},
      {"json", "application/json"},
      {"webmanifest", "application/manifest+json"},
      {"map", "application/json"},
      {"txt", "text/plain; charset=utf-8"},
      {"png", "image/png"},
      {"svg", "image/svg+xml"},
      {"ico", "image/x-icon"},
      {"woff2", "font/woff2"},
      {"woff", "font/woff"},
      {"ttf", "font/ttf"},
      {"wasm", "application/wasm"},
  }};
  // The extension is lowered first, so "LOGO.PNG" also maps to image/png.
  const auto ext = lowerCase(extensionOf(path));
  for (const auto& [known, type] : kTypes) {
    if (ext == known) return type;
  }
  // Unknown or missing extensions fall back to a generic binary type.
  return "application/octet-stream";
}

bool isHtmlPath(std::string_view path) {
  const auto ext = lowerCase(extensionOf(path));
  return ext == "html" || ext == "htm";
}

std::vector<std::string_view> inlineScripts(std::string_view html) {
  std::vector<std::string_view> scripts;
  std::size_t pos = 0;
  while ((pos = findNoCase(html, "<script", pos)) != std::string_view::npos) {
    // 7 is the length of "<script".
    const auto afterName = pos + 7;
    // Only whitespace, '>' or '/' may follow the name; otherwise this is another element and the
    // search goes on after it.
    if (afterName < html.size() && !isSpace(html[afterName]) && html[afterName] != '>' &&
        html[afterName] != '/') {
      pos = afterName;  // a longer tag name such as <scripts>
      continue;
    }
    const auto [bodyStart, hasSrc] = readScriptAttributes(html, afterName);
    const auto bodyEnd = findNoCase(html, "</script", bodyStart);
    // A script with no closing tag ends the scan; its body is never hashed.
    if (bodyEnd == std::string_view::npos) break;
    // Scripts with a src are skipped, but the scan still moves past their closing tag.
    if (!hasSrc) scripts.push_back(html.substr(bodyStart, bodyEnd - bodyStart));
    // 8 is the length of "</script", so the next search starts inside or after that closing tag.
    pos = bodyEnd + 8;
  }
  return scripts;
}

std::string scriptHashSource(std::string_view script) {
  // The unique_ptr frees the checksum on every path out of this function.
  std::unique_ptr<GChecksum, decltype(&g_checksum_free)> checksum(g_checksum_new(G_CHECKSUM_SHA256),
                                                                  &g_checksum_free);
  g_checksum_update(checksum.get(), reinterpret_cast<const guchar*>(script.data()),
                    static_cast<gssize>(script.size()));
  // SHA-256 yields 32 bytes, and length tells g_checksum_get_digest how much room the buffer has.
  std::array<guint8, 32> digest{};
  gsize length = digest.size();
  g_checksum_get_digest(checksum.get(), digest.data(), &length);
  std::unique_ptr<gchar, decltype(&g_free)> encoded(g_base64_encode(digest.data(), length),
                                                    &g_free);
  // The single quotes are part of a CSP hash source, so the result can be appended to a directive
  // as it is.
  return "'sha256-" + std::string(encoded.get()) + "'";
}

std::string policyWithScriptSources(std::string_view policy,
                                    const std::vector<std::string>& sources) {
  if (sources.empty()) return std::string(policy);
  std::string extra;
  for (const auto& source : sources) extra += " " + source;

  std::string result;
  bool found = false;
  std::size_t start = 0;
  // Using "<=" keeps an empty last segment, so a trailing ';' survives: "a;" comes back as "a;".
  while (start <= policy.size()) {
    auto end = policy.find(';', start);
    if (end == std::string_view::npos) end = policy.size();
    std::string directive(policy.substr(start, end - start));
    const auto first = directive.find_first_not_of(' ');
    if (!found && first != std::string::npos) {
      // The directive name runs to the first space, or to the end when there is none.
      const auto name = directive.substr(first, directive.find(' ', first) - first);
      if (lowerCase(name) == "script-src") {
        const auto last = directive.find_last_not_of(' ');
        // Trailing spaces are trimmed so that exactly one space separates the old sources from the
        // new ones.
        directive.erase(last + 1);
        directive += extra;
        found = true;
      }
    }
    result += directive;
    if (end == policy.size()) break;
    result += ';';
    start = end + 1;
  }
  // With no script-src, a new one starts from 'self'; "default-src 'self'" plus one hash becomes
  // "default-src 'self'; script-src 'self' 'sha256-…'".
  if (!found) result += "; script-src 'self'" + extra;
  return result;
}

std::string policyForPage(std::string_view policy, std::string_view html) {
  std::vector<std::string> sources;
  for (const auto script : inlineScripts(html)) {
    auto source = scriptHashSource(script);
    // Identical scripts give identical hashes, and each hash is listed once.
    if (std::find(sources.begin(), sources.end(), source) == sources.end()) {
      sources.push_back(std::move(source));
    }
  }
  return policyWithScriptSources(policy, sources);
}

}  // namespace duzov::pages
