#pragma once

#include <string>
#include <string_view>

// The two app-store links of the main menu. Their values are settings of the build (CMake cache
// variables BUSLINE_STORE_HOST, BUSLINE_STORE_PACKAGE, BUSLINE_STORE_DEVELOPER), not literals in
// the game's code.
namespace busline::storelinks {

// The settings as built: the store's scheme and host ("https://play.google.com"), the game's
// package identifier ("org.busline.citydriver") and the maker's developer name.
std::string_view Host();
std::string_view PackageId();
std::string_view DeveloperName();

// Percent-encodes a query value: everything but A-Z a-z 0-9 - . _ ~ becomes %XX (upper-case),
// so a blank, '&' or '=' in a setting cannot change the link's query.
std::string EscapeQueryValue(std::string_view value);
// host + "/store/apps/details?id=" + the escaped package identifier.
std::string DetailsPage(std::string_view host, std::string_view packageId);
// host + "/store/apps/developer?id=" + the escaped developer name + "&hl=en".
std::string DeveloperPage(std::string_view host, std::string_view developerName);

// The game's store page and the maker's store page, from the build's settings.
std::string GamePageLink();
std::string MakerPageLink();

}  // namespace busline::storelinks
