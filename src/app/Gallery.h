#pragma once
namespace app {
// A scene that shows the project's art, texts in both languages and the UI controls; main()
// shows it when no game scene is registered or with --gallery.
void BuildGallery();
}  // namespace app
