#pragma once
// The fragments of hostile markup the allow-list fuzz targets build bodies from (see fuzzHtmlFrom):
// one list for the editor's and the mail's, the mail's with fragments of its own in the middle, so
// that a byte picks the same fragment in both where they share it.

#include <cstddef>

// A list of fragments as fuzzHtmlFrom takes it (`at`).
template <size_t N> struct FuzzFragmentList { const char* at[N]; };

namespace fuzzmarkup {
inline constexpr const char* kFirst[] = {"<p>",
                                         "</p>",
                                         "<b>",
                                         "</b>",
                                         "<a href=\"",
                                         "\">",
                                         "</a>",
                                         "<img src=\"",
                                         "javascript:",
                                         "https://h/a.png",
                                         "mailto:a@b",
                                         "<script>",
                                         "</script>",
                                         "<style>",
                                         "</style>",
                                         " onerror=\"",
                                         " style=\"",
                                         "color:red;",
                                         "url(",
                                         "expression(",
                                         "<iframe src=\"",
                                         "<svg>",
                                         "<math>",
                                         "<!--",
                                         "-->",
                                         "<![CDATA[",
                                         "]]>",
                                         "&lt;",
                                         "&#x3c;",
                                         "'",
                                         "\"",
                                         "<",
                                         ">",
                                         "=",
                                         "/",
                                         "<table><tr><td>",
                                         "</td></tr></table>",
                                         "<font color=\"",
                                         "<br>",
                                         "<textarea>"};
inline constexpr const char* kLast[] = {"<noscript>", "<template>", "data:", "vbscript:", "\\",
                                        "<div ",      "&",          ";",     "中",        " "};
constexpr size_t kFirstCount = sizeof kFirst / sizeof kFirst[0];
constexpr size_t kLastCount = sizeof kLast / sizeof kLast[0];

template <size_t N>
constexpr FuzzFragmentList<kFirstCount + N + kLastCount> joined(const char* const* middle) {
    FuzzFragmentList<kFirstCount + N + kLastCount> list{};
    size_t k = 0;
    for (const char* p : kFirst)
        list.at[k++] = p;
    for (size_t i = 0; i < N; ++i)
        list.at[k++] = middle[i];
    for (const char* p : kLast)
        list.at[k++] = p;
    return list;
}
} // namespace fuzzmarkup

// The shared fragments, and with `middle` between their first and last ones.
constexpr FuzzFragmentList<fuzzmarkup::kFirstCount + fuzzmarkup::kLastCount> fuzzMarkupFragments() {
    return fuzzmarkup::joined<0>(nullptr);
}
template <size_t N> constexpr auto fuzzMarkupFragments(const char* const (&middle)[N]) {
    return fuzzmarkup::joined<N>(middle);
}
