#pragma once
// The product's name, edition and web site, shown by the shell (window
// title, sidebar, splash) and by the settings page's About tab.
inline constexpr const char* APP_TITLE = "Zelvanor";
inline constexpr const char* EDITION_NAME = "Orvel";

// The product's web site: the sidebar's logo and the settings page's About
// buttons open it. A build may give its own address.
#ifndef ZELVANOR_WEBSITE_URL
#define ZELVANOR_WEBSITE_URL "https://zelvanor.example"
#endif
inline constexpr const char* ZELVANOR_WEBSITE = ZELVANOR_WEBSITE_URL;
