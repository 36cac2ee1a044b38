#pragma once
// Shared switches of the framework (not used by this game's screens).
#include "data/DataBase.h"

namespace VektaFramework {

class PublicData : public DataBase {
    TS_DATA_RECORD(PublicData)
public:
    bool isMusicOn = true;
    bool isSoundOn = true;
    bool isAgreePrivacy = false;
    bool isComment = false;

    template <class V>
    void VisitFields(V& v) {
        v("isMusicOn", isMusicOn);
        v("isSoundOn", isSoundOn);
        v("isAgreePrivacy", isAgreePrivacy);
        v("isComment", isComment);
    }
};

// Marks a handler with the record type it listens to; nothing reads it.
struct OnDataChangedAttribute {
    const char* type = nullptr;
};

}  // namespace VektaFramework
