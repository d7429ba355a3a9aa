// The page's address as the program's options: what a link may set, and
// where analytics hits go (nowhere unless the page or the address names it).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PageQuery.h"

namespace {

// Accepts a single path, so script=play passes as /scripts/play.script while ../etc does not.
const auto kScripts = [](const std::string& path) { return path == "/scripts/play.script"; };

// Returns the argument after the first --analytics-endpoint. An absent flag and a flag with
// nothing after it both give "(missing)", so the comparison fails with readable text and the end
// iterator is not dereferenced.
std::string endpointOf(const PageArguments& a) {
    auto it = std::find(a.args.begin(), a.args.end(), "--analytics-endpoint");
    return it == a.args.end() || it + 1 == a.args.end() ? std::string("(missing)") : *(it + 1);
}

TEST(PageQuery, AnalyticsGoOnlyWhereThePageOrItsAddressSays) {
    struct Case {
        const char* query;
        const char* pageEndpoint;
        const char* endpoint;
    } cases[] = {
        {"", "", "none"},
        {"?lang=fr", "", "none"},
        {"?analytics=here", "", "http://127.0.0.1:8080"},
        {"?analytics=here", "https://stats.example.org", "http://127.0.0.1:8080"},
        {"", "https://stats.example.org", "https://stats.example.org"},
        {"", "javascript:alert(1)", "none"},
        {"?analytics=https://elsewhere.example", "", "none"},
    };
    for (const Case& c : cases) {
        PageArguments a = pageArguments(c.query, "http://127.0.0.1:8080", kScripts, c.pageEndpoint);
        EXPECT_EQ(endpointOf(a), c.endpoint) << c.query << " / " << c.pageEndpoint;
        // endpointOf stops at the first flag, so a second one would go unnoticed without this
        // count.
        EXPECT_EQ(std::count(a.args.begin(), a.args.end(), "--analytics-endpoint"), 1) << c.query;
    }
}

TEST(PageQuery, KnownOptionsPassAndTheRestIsRejected) {
    // script comes twice: play is taken, and the later ..%2Fetc is decoded to ../etc and refused
    // without displacing it.
    PageArguments a = pageArguments("?script=play&trace=console&seed=7&lang=de&script=..%2Fetc&until=1e9",
                                    "http://127.0.0.1:8080", kScripts);
    // The whole list is compared, so order counts: fixed arguments, then options in query order,
    // then the endpoint.
    const std::vector<std::string> want = {"--resources", "/Resources", "--data-dir", "/data", "--headless",
                                           "--script", "/scripts/play.script", "--trace", "-", "--seed", "7",
                                           "--lang", "de", "--analytics-endpoint", "none"};
    EXPECT_EQ(a.args, want);
    EXPECT_EQ(a.rejected, (std::vector<std::string>{"script=../etc", "until=1e9"}));
}

}  // namespace
