// user32: icons and class cursors from the program's resources, on SDL surfaces and cursors.
#include "user32/LayerIcons.h"
#include "user32/LayerResources.h"

#include <cstdint>
#include <memory>
#include <vector>

struct HICON__ {
    const layer::IconGroup* group;
    SDL_Surface* picture;
    SDL_Cursor* cursor;
    bool cursorTried;
};

namespace {

struct IconDeleter {
    void operator()(HICON__* icon) const {
        if (icon->cursor != nullptr) SDL_FreeCursor(icon->cursor);
        SDL_FreeSurface(icon->picture);
        delete icon;
    }
};

std::vector<std::unique_ptr<HICON__, IconDeleter>> g_icons;  // loaded once, shared like system icons
HICON__ g_arrow = {nullptr, nullptr, nullptr, false};         // the system's arrow, made on first use

uint32_t Read32(const unsigned char* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// The size an icon is loaded at, as for the large icons of the system.
const int kIconSize = 32;

const layer::IconImage* ChooseImage(const layer::IconGroup* group) {
    const layer::IconImage* best = nullptr;
    for (int i = 0; i < group->imageCount; ++i) {
        const layer::IconImage* img = &group->images[i];
        if (best == nullptr) best = img;
        bool fits = img->width == kIconSize && img->height == kIconSize;
        bool bestFits = best->width == kIconSize && best->height == kIconSize;
        if ((fits && !bestFits) || (fits == bestFits && img->bitCount > best->bitCount)) best = img;
    }
    return best;
}

// Turns an icon's bitmap (palette or 32-bit colours, then the 1-bit mask) into ARGB. Pixels that
// the mask keeps from the screen are transparent; screen-inverting pixels cannot be shown and are
// transparent as well.
SDL_Surface* Decode(const layer::IconImage* img) {
    if (img->size < 40) return nullptr;
    const unsigned char* bits = img->bits;
    uint32_t headerSize = Read32(bits);
    int width = static_cast<int32_t>(Read32(bits + 4));
    int height = static_cast<int32_t>(Read32(bits + 8)) / 2;
    int bitCount = bits[14] | bits[15] << 8;
    uint32_t used = Read32(bits + 32);
    if (width <= 0 || height <= 0 || width > 256 || height > 256 || headerSize < 40) return nullptr;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32) return nullptr;
    uint32_t colours = bitCount <= 8 ? (used != 0 && used <= (1u << bitCount) ? used : 1u << bitCount) : 0;
    size_t xorStride = static_cast<size_t>((width * bitCount + 31) / 32 * 4);
    size_t andStride = static_cast<size_t>((width + 31) / 32 * 4);
    size_t palette = headerSize, colour = palette + 4 * colours, mask = colour + xorStride * height;
    if (mask + andStride * height > img->size) return nullptr;

    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) return nullptr;
    bool anyAlpha = false;
    if (bitCount == 32) {
        for (int y = 0; y < height && !anyAlpha; ++y) {
            const unsigned char* row = bits + colour + xorStride * (height - 1 - y);
            for (int x = 0; x < width; ++x) anyAlpha = anyAlpha || row[x * 4 + 3] != 0;
        }
    }
    for (int y = 0; y < height; ++y) {
        const unsigned char* row = bits + colour + xorStride * (height - 1 - y);
        const unsigned char* maskRow = bits + mask + andStride * (height - 1 - y);
        uint32_t* out = reinterpret_cast<uint32_t*>(static_cast<unsigned char*>(surface->pixels) + surface->pitch * y);
        for (int x = 0; x < width; ++x) {
            bool kept = (maskRow[x / 8] & (0x80 >> (x % 8))) != 0;
            uint32_t b, g, r, a = kept ? 0 : 255;
            if (bitCount <= 8) {
                unsigned index = bitCount == 8   ? row[x]
                                 : bitCount == 4 ? (row[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0x0F
                                                 : (row[x / 8] >> (7 - x % 8)) & 1;
                if (index >= colours) index = 0;
                const unsigned char* entry = bits + palette + 4 * index;
                b = entry[0], g = entry[1], r = entry[2];
            } else {
                size_t step = static_cast<size_t>(bitCount / 8);
                b = row[x * step], g = row[x * step + 1], r = row[x * step + 2];
                if (anyAlpha) a = row[x * 4 + 3];
            }
            out[x] = a << 24 | r << 16 | g << 8 | b;
        }
    }
    return surface;
}

HICON__* Known(HICON icon) {
    for (auto& i : g_icons) {
        if (i.get() == icon) return i.get();
    }
    return nullptr;
}

}  // namespace

namespace layer {

SDL_Surface* IconPicture(HICON icon) {
    HICON__* known = Known(icon);
    return known != nullptr ? known->picture : nullptr;
}

void ApplyClassIcons(SDL_Window* window, HICON icon, HICON smallIcon, HCURSOR cursor) {
    SDL_Surface* picture = IconPicture(icon);
    if (picture == nullptr) picture = IconPicture(smallIcon);
    if (picture != nullptr) SDL_SetWindowIcon(window, picture);
    ApplyClassCursor(cursor);
}

HCURSOR StandardArrow() {
    return &g_arrow;
}

void ApplyClassCursor(HCURSOR cursor) {
    HICON__* c = cursor == &g_arrow ? &g_arrow : Known(cursor);
    if (c == nullptr) return;
    if (!c->cursorTried) {
        c->cursorTried = true;
        c->cursor = c == &g_arrow ? SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW)
                                  : SDL_CreateColorCursor(c->picture, c->picture->w / 2, c->picture->h / 2);
    }
    // SDL has one cursor for all of its windows.
    if (c->cursor != nullptr) SDL_SetCursor(c->cursor);
}

void ForgetIconCursors() {
    for (auto& i : g_icons) {
        if (i->cursor != nullptr) SDL_FreeCursor(i->cursor);
        i->cursor = nullptr;
        i->cursorTried = false;
    }
}

}  // namespace layer

// Icons are found by integer id only, in the program's own resources whatever the module.
extern "C" HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR iconName) {
    (void)instance;
    if (iconName == NULL || !IS_INTRESOURCE(iconName)) return NULL;
    const layer::IconGroup* group = layer::FindIconGroup(static_cast<int>(reinterpret_cast<uintptr_t>(iconName)));
    if (group == nullptr) return NULL;
    for (auto& i : g_icons) {
        if (i->group == group) return i.get();
    }
    SDL_Surface* picture = Decode(ChooseImage(group));
    if (picture == nullptr) return NULL;
    g_icons.emplace_back(new HICON__{group, picture, nullptr, false});
    return g_icons.back().get();
}
