// One step: the drop, the rise of the placed piece and the decision at the end of the step.
#include <algorithm>
#include <cmath>

#include "board/GameField.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "record/GameData.h"

void GameField::OnGroupPut(Piece* group) {
    if (!engine::Exists(group)) return;
    isMoving = true;
    combo = destroyedBlocks = onceScore = 0;
    isShake = false;
    totalStep += 1;
    PlaySound("putdown_block");
    moveBlockList.clear();

    const int W = group->Width();
    if (W == 3)
        putColumn -= 1;
    else if (W == 2 && putColumn == 0)
        putColumn = 1;

    putBlockGroup.clear();
    int shift = 0;
    for (Block* b : previewBlocks) {
        b->transform()->SetParent(gameCenter.get(), true);
        b->SetTint(engine::Color::White());
        const BoardPos local = b->blockLocation;
        const BoardPos target{local.row + 1, local.column + putColumn};
        int g = 0;
        mapBlockList.ForEach([&](BoardPos k, Block* const&) {
            if (k.column == target.column) g = std::max(g, k.row);
        });
        if (g >= 1 && target.row <= g) shift = std::max(shift, g - local.row);
        b->blockLocation = target;
        moveBlockList.push_back(b);
        putBlockGroup.push_back(b);
    }
    previewBlocks.clear();
    for (Block* b : moveBlockList) {
        b->blockLocation.row += shift;
        if (Block* there = CellAt(b->blockLocation)) {
            // The drag's fit test keeps a piece clear of the board; never leave two cells in one place.
            if (there != b) RecycleCell(there);
        }
        mapBlockList.Set(b->blockLocation, b);
    }
    StartCoroutine(MoveBlockGroup());

    if (engine::Exists(group)) {
        auto it = std::find(_cubeGroups.pieces().begin(), _cubeGroups.pieces().end(), group);
        if (it != _cubeGroups.pieces().end()) _cubeGroups.pieces().erase(it);
        group->Discard();
    }
}

engine::Co GameField::MoveBlockGroup() {
    if (moveBlockList.empty()) {
        CheckMatchAndRemove(moveBlockList);
        co_return;
    }
    Block* first = moveBlockList.front();
    const int r0 = first->blockLocation.row;
    const float y0 = first->transform()->localPosition().y;
    const int d = static_cast<int>(static_cast<float>(11 - r0) - (y0 + kSpawnY) / kPitch);
    const float t = std::max(0.0f, timings.blockMoveA * static_cast<float>(d) + timings.blockMoveB);
    for (Block* b : moveBlockList) {
        engine::Tweens::MoveLocalY(b->transform(), LocalY(b->blockLocation.row), t)->SetEase(timings.blockMoveCurve);
    }
    if (hooks.createBlockTrail) hooks.createBlockTrail(moveBlockList);
    co_await engine::WaitForSeconds(t);
    CheckMatchAndRemove(moveBlockList);
}

engine::Co GameField::EndOfStep(float waitTime) {
    co_await engine::WaitForSeconds(waitTime);
    maxDestroyedBlocks = std::max(maxDestroyedBlocks, destroyedBlocks);
    if (combo > 0 && hooks.showScore) hooks.showScore();
    if (!_cubeGroups.pieces().empty()) {
        if (AnyPieceFits()) {
            isMoving = false;
            SaveData();
        } else {
            GameLost();
        }
        co_return;
    }
    for (int c = 1; c <= Board::kColumns; ++c) {
        if (mapBlockList.ContainsKey({Board::kRows, c})) {
            GameLost();
            co_return;
        }
    }
    AutoSpawnGroup();
    if (destroyedBlocks > 0) co_await engine::WaitForSeconds(timings.addNewLineDelay);
    PlaySound("new_line");
    const int step = Data()->tutorialStep;
    if (step == 6) {
        AddNewLine_Tutorial();
    } else if (step == 2) {
        ClearMap();
        StartCoroutine(AddStartLine(3));
    } else {
        AddNewLine();
    }
    SaveData();
}
