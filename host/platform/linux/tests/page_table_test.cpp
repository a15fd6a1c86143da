/*
 * Tests the page helpers in page_table.hpp. The file-lookup tests pass a predicate backed by a
 * fixed set of paths, so the embedded file list is known and no resource bundle is needed. The
 * other tests check content types chosen from a path's extension, the extraction of inline script
 * bodies from HTML text, the quoted sha256 source expression made from a script, and how those
 * expressions are added to a Content-Security-Policy. The last test chains extraction, hashing and
 * policy editing through policyForPage.
 */
#include "page_table.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace duzov::pages {
namespace {

// std::less<> makes the set transparent, so contains() in embedded() can look up a string_view
// without first building a std::string.
const std::set<std::string, std::less<>> kEmbedded{
    "/index.html",    "/admin/index.html",    "/404.html",    "/404/index.html",
    "/manifest.json", "/assets/index-abc.js", "/reports.html"};

bool embedded(std::string_view path) { return kEmbedded.contains(path); }

// Each pair is a request and the path expected to be served. "/404" shows the order of candidates:
// both "/404.html" and "/404/index.html" exist, and the ".html" form wins. "/assets" and "/ADMIN"
// have no match of any kind, so they fall back to the main page "/index.html".
TEST(ResolvePagePath, FollowsExactThenHtmlThenIndexThenMainPage) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"/", "/index.html"},
      {"", "/index.html"},
      {"/index.html", "/index.html"},
      {"/admin", "/admin/index.html"},
      {"/admin/", "/admin/index.html"},
      {"/reports", "/reports.html"},
      {"/404", "/404.html"},  // ".html" comes before "/index.html"
      {"/manifest.json", "/manifest.json"},
      {"/assets/index-abc.js", "/assets/index-abc.js"},
      {"/assets", "/index.html"},  // a folder without an index page
      {"/no/such/page", "/index.html"},
      {"/ADMIN", "/index.html"},  // paths are case-sensitive
      {"/admin/../index.html", "/index.html"},
  };
  for (const auto& [request, served] : cases) {
    // The streamed request names the failing case, because one test covers every pair.
    EXPECT_EQ(resolvePagePath(request, embedded), served) << "request " << request;
  }
}

// The expected types show how an extension is read. It is matched without regard to case (".SVG").
// Only the last extension counts (".js.map" gives JSON). A dot in a folder name does not count, so
// "/v1.2/readme" and "/LICENSE", which have no extension, both get application/octet-stream.
TEST(ContentTypeFor, NamesEveryKindThePagesShip) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"/index.html", "text/html; charset=utf-8"},
      {"/assets/a.js", "text/javascript; charset=utf-8"},
      {"/assets/a.css", "text/css; charset=utf-8"},
      {"/manifest.json", "application/json"},
      {"/site.webmanifest", "application/manifest+json"},
      {"/icons/icon-192x192.png", "image/png"},
      {"/logo.SVG", "image/svg+xml"},
      {"/fonts/inter.woff2", "font/woff2"},
      {"/fonts/inter.woff", "font/woff"},
      {"/fonts/syne.ttf", "font/ttf"},
      {"/favicon.ico", "image/x-icon"},
      {"/robots.txt", "text/plain; charset=utf-8"},
      {"/assets/a.js.map", "application/json"},
      {"/LICENSE", "application/octet-stream"},
      {"/v1.2/readme", "application/octet-stream"},  // the dot is in a folder name
  };
  for (const auto& [path, type] : cases) EXPECT_EQ(contentTypeFor(path), type) << path;
}

TEST(InlineScripts, TakesBodiesOfScriptsWithoutSource) {
  // Only the two inline scripts without a source and the JSON script are wanted. The module script
  // and "<script src=/b.js>" are skipped even though one has a body. The "src=" inside the
  // data-note value is not an attribute of its own. "<scripts>" is not a script tag. Tag names
  // match without regard to case, and the tag may contain a newline or close with "</script >".
  const std::string html =
      "<html><head><script type=\"module\" crossorigin src=\"/assets/a.js\"></script>"
      "<SCRIPT>first()</SCRIPT>"
      "<script data-note='src=\"x\"'>second()</script>"
      "<scripts>not a script</scripts>"
      "<script\n  type=\"application/ld+json\">{\"a\":1}</script >"
      "</head><body><script src=/b.js>ignored()</script></body></html>";
  const auto scripts = inlineScripts(html);
  // ASSERT rather than EXPECT, so that a wrong count stops the test before the indexed reads
  // below.
  ASSERT_EQ(scripts.size(), 3u);
  EXPECT_EQ(scripts[0], "first()");
  EXPECT_EQ(scripts[1], "second()");
  EXPECT_EQ(scripts[2], "{\"a\":1}");
}

TEST(InlineScripts, StopsAtAnUnclosedScript) {
  // Text after an unclosed opening tag is not returned as a partial body.
  EXPECT_TRUE(inlineScripts("<script>never closed").empty());
  EXPECT_TRUE(inlineScripts("<p>no scripts</p>").empty());
}

// The result keeps the single quotes, so it can be placed in a policy as it is.
TEST(ScriptHashSource, IsBase64OfTheSha256Digest) {
  // Known answers from `printf '%s' TEXT | openssl dgst -sha256 -binary | base64`.
  EXPECT_EQ(scriptHashSource(""), "'sha256-47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU='");
  EXPECT_EQ(scriptHashSource("alert(1)"), "'sha256-bhHHL3z2vDgxUt0W3dWQOrprscmda2Y5pLsLg4GF+pI='");
}

// Sources are appended in the order given. An empty list returns the policy unchanged. When the
// policy has no script-src, a new "script-src 'self'" directive is added after a "; " separator.
TEST(PolicyWithScriptSources, AppendsToScriptSrcOnly) {
  const std::string policy = "default-src 'self'; script-src 'self'; style-src 'self'";
  EXPECT_EQ(policyWithScriptSources(policy, {"'sha256-A'", "'sha256-B'"}),
            "default-src 'self'; script-src 'self' 'sha256-A' 'sha256-B'; style-src 'self'");
  EXPECT_EQ(policyWithScriptSources(policy, {}), policy);
  EXPECT_EQ(policyWithScriptSources("default-src 'self'", {"'sha256-A'"}),
            "default-src 'self'; script-src 'self' 'sha256-A'");
  // script-src-elem is another directive and stays as it is.
  EXPECT_EQ(policyWithScriptSources("script-src-elem 'none'; script-src 'self'", {"'sha256-A'"}),
            "script-src-elem 'none'; script-src 'self' 'sha256-A'");
}

TEST(PolicyForPage, AdmitsEachDistinctInlineScriptOnce) {
  // The two script bodies are the same, so their hash appears once. It is the same value as the
  // "alert(1)" case above.
  const std::string html = "<script>alert(1)</script><script>alert(1)</script>";
  EXPECT_EQ(policyForPage("script-src 'self'", html),
            "script-src 'self' 'sha256-bhHHL3z2vDgxUt0W3dWQOrprscmda2Y5pLsLg4GF+pI='");
}

}  // namespace
}  // namespace duzov::pages
