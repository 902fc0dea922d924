/*
 * Builds the links in layers: accessors return the build's settings, page functions combine values
 * they are given, and the two link functions join both. Only the query values are escaped; the
 * host is used as it stands. A setting that is not defined stops compilation at the checks below.
 */
#include "frontend/StoreLinks.h"

#ifndef BUSLINE_STORE_HOST
#error "BUSLINE_STORE_HOST is a setting of the build (src/frontend/CMakeLists.txt)"
#endif
#ifndef BUSLINE_STORE_PACKAGE
#error "BUSLINE_STORE_PACKAGE is a setting of the build (src/frontend/CMakeLists.txt)"
#endif
#ifndef BUSLINE_STORE_DEVELOPER
#error "BUSLINE_STORE_DEVELOPER is a setting of the build (src/frontend/CMakeLists.txt)"
#endif

namespace busline::storelinks {

std::string_view Host() {
  return BUSLINE_STORE_HOST;
}

std::string_view PackageId() {
  return BUSLINE_STORE_PACKAGE;
}

std::string_view DeveloperName() {
  return BUSLINE_STORE_DEVELOPER;
}

std::string EscapeQueryValue(std::string_view value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char ch : value) {
    // Plain char may be signed; without the cast a byte such as 0xE9 could be negative, and the
    // shift below would index outside kHex.
    const auto c = static_cast<unsigned char>(ch);
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                            (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out += ch;
    } else {
      out += '%';
      // High half first: a blank, 0x20, becomes %20.
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

std::string DetailsPage(std::string_view host, std::string_view packageId) {
  return std::string(host) + "/store/apps/details?id=" + EscapeQueryValue(packageId);
}

std::string DeveloperPage(std::string_view host, std::string_view developerName) {
  return std::string(host) + "/store/apps/developer?id=" + EscapeQueryValue(developerName) +
         "&hl=en";
}

std::string GamePageLink() {
  return DetailsPage(Host(), PackageId());
}

std::string MakerPageLink() {
  return DeveloperPage(Host(), DeveloperName());
}

}  // namespace busline::storelinks
