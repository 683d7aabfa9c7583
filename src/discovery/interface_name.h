#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

// Whether a name may be handed to a command that runs with administrator
// rights, or form a path: ASCII letters, digits, ".", "_" and "-" only, no
// "-" first, where a command could take it for an option, not "." or ".."
// (no system names an interface so, and a path would take it for a folder),
// and no longer than an interface name can be (15 bytes). The program and
// its root helper apply this same rule.
// Plain C++, so that the helper needs nothing beyond the C++ library.
inline bool is_plain_interface_name(std::string_view name)
{
    constexpr std::size_t longest_interface_name = 15;
    const auto is_plain = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
               c == '-';
    };
    return !name.empty() && name.size() <= longest_interface_name && name.front() != '-' && name != "." &&
           name != ".." && std::all_of(name.begin(), name.end(), is_plain);
}
