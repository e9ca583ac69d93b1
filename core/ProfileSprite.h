#pragma once
// A player's profile picture from the writable directory, downloaded when missing.
#include <string>

namespace eng {
class Sprite;
}

// Whether a profile id is safe as a file name: 1 to 64 letters, digits, '-' or '_'.
bool isSafeProfileId(const char* profileId);

// The picture "<id>.jpg" scaled 1.2, or null when it can be neither found nor
// downloaded, or when the id is not a safe file name (then nothing is downloaded).
eng::Sprite* loadProfileSprite(const char* profileId, const char* pictureUrl);
