#pragma once
// The page's address as the program's command line: the same options the
// driver takes, from "?script=NAME&trace=console&seed=3&lang=fr...". Anything
// else in the address is ignored (and logged), so a link can neither make the
// game read an arbitrary file nor send its analytics elsewhere:
//   script=NAME     a packaged script, /scripts/NAME.script (letters, digits, - and _);
//                   runs it on the driver's 1/60 s clock, as --headless does
//   trace=console   the event trace on the console
//   seed, until, monkey, lang   as their options
//   analytics=here  hits go to the page's own server (its /collect)
// Without analytics=here the hits go to the endpoint the page itself names
// (its <meta name="analytics-endpoint">, passed as `pageEndpoint`), and
// with none named the game sends no hits at all.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct PageArguments {
    std::vector<std::string> args;      // options after the program name
    std::vector<std::string> rejected;  // "name=value" pairs that were ignored
};

// `query` is location.search (with or without the "?"), `origin` the page's
// origin ("http://127.0.0.1:8080"); `scriptExists` tells whether a packaged
// script file exists; `pageEndpoint` is the endpoint the page names (or empty).
PageArguments pageArguments(std::string_view query, std::string_view origin,
                            const std::function<bool(const std::string& path)>& scriptExists,
                            std::string_view pageEndpoint = {});

inline constexpr const char* kPageScriptsDir = "/scripts";
inline constexpr const char* kPageResourcesDir = "/Resources";
inline constexpr const char* kPageDataDir = "/data";
