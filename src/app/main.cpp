// Placeholder entry point; the window and frame loop arrive with the presentation layer.
#include "engine/Log.h"
#include "server/GxServerManager.h"

int main(int argc, char** argv) {
    // --server URL: the game-server endpoint for development and tests.
    Gxtech::GxServerManager::ApplyCommandLine(argc, argv);
    engine::Log::Info("Tumblestack");
    return 0;
}
