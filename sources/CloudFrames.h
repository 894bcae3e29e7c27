#pragma once

#include "Rect.h"

// The four cloud pictures of "mouse_cloud.dds" that the cloud effects and the follower's pieces draw.
class CloudFrames {
public:
    enum { COUNT = 4 };

    // Sets source to frame 0 to 3 of the picture.
    static void SetSource(Rect* source, int frame);
};
