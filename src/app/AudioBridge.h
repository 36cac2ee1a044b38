#pragma once
namespace app {
// Routes the framework's audio players (music and effects) to engine::Audio.
void InstallAudioBridge();
void RemoveAudioBridge();
}  // namespace app
