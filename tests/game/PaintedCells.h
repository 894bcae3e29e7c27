#pragma once

// The made pictures with the cells the game cuts from them painted each in one flat colour of its
// own where the picture is opaque and clear elsewhere, so that a frame read back tells at every pixel
// which cell is seen there.
#include <stdint.h>
#include <stdio.h>

#include <string>
#include <vector>

#include "support/DdsWriter.h"

namespace painted {

struct Cell {
    int left, top, width, height;
};

// The colour of the cell at the given place in a list of cells.
inline uint32_t Colour(int index) {
    return 0xff000000u | uint32_t(16 + (index % 10) * 24) << 16 | uint32_t(16 + (index / 10) * 24) << 8 | 0xa0u;
}

// The index of the cell whose colour this is, or -1 for a colour no cell has.
inline int IndexOf(uint32_t colour) {
    const int red = int(colour >> 16 & 0xff) - 16, green = int(colour >> 8 & 0xff) - 16;
    if ((colour & 0xff) != 0xa0 || red < 0 || green < 0 || red % 24 != 0 || green % 24 != 0 || red / 24 > 9) return -1;
    return green / 24 * 10 + red / 24;
}

// A made picture (uncompressed A8R8G8B8 after its 128-byte header, top level first), or nothing.
inline std::vector<uint32_t> ReadMade(const std::string& path, uint32_t* width, uint32_t* height) {
    std::vector<uint32_t> texels;
    FILE* file = fopen(path.c_str(), "rb");
    if (file == nullptr) return texels;
    uint32_t header[32] = {};
    if (fread(header, 4, 32, file) == 32 && header[0] == ddswriter::FourCC("DDS ") && header[22] == 32) {
        *height = header[3];
        *width = header[4];
        texels.resize(size_t(*width) * *height);
        if (fread(texels.data(), 4, texels.size(), file) != texels.size()) texels.clear();
    }
    fclose(file);
    return texels;
}

// Writes the made picture `from` as `to` with cell i painted Colour(i); texels outside the cells go clear.
inline bool Paint(const std::string& from, const std::string& to, const std::vector<Cell>& cells) {
    uint32_t width = 0, height = 0;
    std::vector<uint32_t> made = ReadMade(from, &width, &height);
    if (made.empty()) return false;
    std::vector<uint32_t> out(made.size(), 0);
    for (size_t i = 0; i < cells.size(); ++i) {
        const Cell& c = cells[i];
        for (int y = c.top; y < c.top + c.height && y < int(height); ++y) {
            for (int x = c.left; x < c.left + c.width && x < int(width); ++x) {
                size_t at = size_t(y) * width + x;
                if ((made[at] >> 24) >= 0x80) out[at] = Colour(int(i));
            }
        }
    }
    return ddswriter::WriteFile(to, ddswriter::Argb(width, height, out));
}

// The cells of a grid of equal cells, row by row from the top left.
inline std::vector<Cell> Grid(int columns, int rows, int width, int height) {
    std::vector<Cell> cells;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) cells.push_back({column * width, row * height, width, height});
    }
    return cells;
}

// The index of the grid cell whose top-left corner is (left, top).
inline int GridIndex(int columns, int width, int height, int left, int top) {
    return (top / height) * columns + left / width;
}

}  // namespace painted
