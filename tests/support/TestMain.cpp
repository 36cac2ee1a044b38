// The main() of every test program: GoogleTest and GoogleMock read their flags, and the game's
// layers register their settings types, templates and scenes, as the game's own main() does.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app_ui/AppUiLayer.h"

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    AppUiLayer::Register();
    return RUN_ALL_TESTS();
}
