#pragma once
// The board's part of the game scene: the main camera (when the scene has none) and the board
// object with its areas, the cell parent, the landing preview and the three offer slots, laid out
// so that the local and world formulas of the board agree (board object at world y 0, cell parent
// 0.37 above it). The game scene builds the rest of the screen around it.
class GameField;

namespace BoardScene {
// Layout, in the board object's space.
inline constexpr float kCenterY = 0.37f;    // cell parent above the board origin
inline constexpr float kPreviewY = -4.45f;  // landing preview, under the cell parent
// Offer slots: midway between the prop buttons (bottom at -4.2) and the bottom strip a banner
// advert takes on a 9:16 screen (a 50 dp banner of 640 dp is the lowest 1.0): a piece of three
// rows (1.09 high in its slot) clears both.
inline constexpr float kSlotY = -4.8f;
inline constexpr float kSlotX[3] = {-2.4f, 0.0f, 2.4f};
inline constexpr float kBottomY = -5.0f;  // lower area

// Builds the board object (and a main camera if none exists); returns its controller.
GameField* Build();
}  // namespace BoardScene
