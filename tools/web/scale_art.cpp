// Scales pictures for the page: each output pixel is the area average of the input pixels it
// covers, colours weighted by their coverage (straight alpha in, straight alpha out), so edges keep
// no dark fringe. Built and run by the page's build (tools/web/build.sh, page_assets.py).
//   scale_art FACTOR IN.png OUT.png [IN.png OUT.png ...]
#include <SDL.h>
#include <SDL_image.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// An 8-bit RGBA PNG, each row with the filter that leaves the smallest residues (the usual
// heuristic), compressed at zlib's best: smaller than SDL_image's writer makes.
bool WritePng(const char* path, const unsigned char* px, int w, int h, int pitch) {
    const size_t stride = static_cast<size_t>(w) * 4;
    std::vector<unsigned char> raw;
    raw.reserve((stride + 1) * static_cast<size_t>(h));
    // PNG treats the row above the first as zeros, which is how prev starts.
    std::vector<unsigned char> prev(stride, 0), line(stride), best(stride);
    for (int y = 0; y < h; ++y) {
        const unsigned char* r = px + static_cast<size_t>(y) * static_cast<size_t>(pitch);
        long bestScore = -1;
        int bestFilter = 0;
        for (int f = 0; f < 5; ++f) {
            long score = 0;
            for (size_t i = 0; i < stride; ++i) {
                // Neighbours for the prediction: a is the same channel one pixel to the left, b
                // the byte above, c the one above left. They are original bytes, not residues,
                // because a decoder predicts from pixels it has already restored.
                const int a = i >= 4 ? r[i - 4] : 0, b = prev[i], c = i >= 4 ? prev[i - 4] : 0;
                int p = 0;
                if (f == 1)
                    p = a;
                else if (f == 2)
                    p = b;
                else if (f == 3)
                    p = (a + b) / 2;
                else if (f == 4) {
                    // Paeth picks the neighbour closest to a + b - c, and ties must go to a, then
                    // b, or decoders would restore other pixels. With a = 10, b = 20, c = 12, q is
                    // 18 and the distances are 8, 2 and 6, so b wins.
                    const int q = a + b - c, pa = std::abs(q - a), pb = std::abs(q - b), pc = std::abs(q - c);
                    p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
                }
                // The difference wraps modulo 256: 5 - 10 is stored as 251, and the decoder's
                // addition wraps back to 5.
                line[i] = static_cast<unsigned char>(r[i] - p);
                // Residues count by their distance from zero as signed bytes, so 251 costs 5.
                score += line[i] < 128 ? line[i] : 256 - line[i];
            }
            if (bestScore < 0 || score < bestScore) {
                bestScore = score;
                bestFilter = f;
                // The swap avoids a copy; the old contents left in line are fully overwritten by
                // the next filter.
                best.swap(line);
            }
        }
        raw.push_back(static_cast<unsigned char>(bestFilter));
        raw.insert(raw.end(), best.begin(), best.end());
        // Copies only the pixel bytes, not any padding the pitch adds.
        prev.assign(r, r + stride);
    }
    uLongf packedLen = compressBound(static_cast<uLong>(raw.size()));
    std::vector<unsigned char> packed(packedLen);
    // Compressing before the file is opened means a failure here leaves an existing output
    // untouched. On return packedLen holds the real size instead of the upper bound.
    if (compress2(packed.data(), &packedLen, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK) return false;
    packed.resize(packedLen);
    FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    auto be32 = [](unsigned char* o, unsigned long v) {
        o[0] = static_cast<unsigned char>(v >> 24);
        o[1] = static_cast<unsigned char>(v >> 16);
        o[2] = static_cast<unsigned char>(v >> 8);
        o[3] = static_cast<unsigned char>(v);
    };
    // The length field counts the body alone, while the CRC covers the kind and the body but not
    // the length.
    auto chunk = [&](const char* kind, const unsigned char* body, size_t n) {
        unsigned char head[8];
        be32(head, static_cast<unsigned long>(n));
        std::memcpy(head + 4, kind, 4);
        std::fwrite(head, 1, 8, f);
        if (n) std::fwrite(body, 1, n, f);
        uLong crc = crc32(0, reinterpret_cast<const Bytef*>(kind), 4);
        if (n) crc = crc32(crc, body, static_cast<uInt>(n));
        unsigned char tail[4];
        be32(tail, crc);
        std::fwrite(tail, 1, 4, f);
    };
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::fwrite(kSignature, 1, 8, f);
    // The last three bytes stay zero: standard compression, standard filtering and no interlacing.
    unsigned char ihdr[13] = {};
    be32(ihdr, static_cast<unsigned long>(w));
    be32(ihdr + 4, static_cast<unsigned long>(h));
    ihdr[8] = 8;  // bits per channel
    ihdr[9] = 6;  // RGBA
    chunk("IHDR", ihdr, sizeof ihdr);
    chunk("IDAT", packed.data(), packed.size());
    chunk("IEND", nullptr, 0);
    // Closing flushes buffered data, so a full disk may show up only here.
    return std::fclose(f) == 0;
}

// Coverage of source cell [i, i+1) by the destination cell [d*step, (d+1)*step).
double Overlap(double a0, double a1, double b0, double b1) { return std::max(0.0, std::min(a1, b1) - std::max(a0, b0)); }

bool Scale(double factor, const char* in, const char* out) {
    SDL_Surface* raw = IMG_Load(in);
    if (!raw) {
        std::fprintf(stderr, "scale_art: %s: %s\n", in, IMG_GetError());
        return false;
    }
    // RGBA32 means the byte order R, G, B, A on any host, which the indexing below and WritePng
    // both rely on.
    SDL_Surface* src = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!src) return false;
    const int sw = src->w, sh = src->h;
    // Rounded, but never below one pixel, so a tiny picture still gives a valid image.
    const int dw = std::max(1, static_cast<int>(std::lround(sw * factor)));
    const int dh = std::max(1, static_cast<int>(std::lround(sh * factor)));
    // The step comes from the rounded size, not from the factor: 10 pixels at 0.25 become 3, each
    // covering 3.33, so the output cells span the source exactly.
    const double sx = static_cast<double>(sw) / dw, sy = static_cast<double>(sh) / dh;
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, dw, dh, 32, SDL_PIXELFORMAT_RGBA32);
    const auto* s = static_cast<const unsigned char*>(src->pixels);
    auto* d = static_cast<unsigned char*>(dst->pixels);
    for (int y = 0; y < dh; ++y) {
        const double y0 = y * sy, y1 = (y + 1) * sy;
        for (int x = 0; x < dw; ++x) {
            const double x0 = x * sx, x1 = (x + 1) * sx;
            double acc[4] = {0, 0, 0, 0}, area = 0;
            for (int yy = static_cast<int>(y0); yy < std::min(sh, static_cast<int>(std::ceil(y1))); ++yy) {
                const double wy = Overlap(yy, yy + 1, y0, y1);
                const unsigned char* row = s + yy * src->pitch;
                // Visits each source column the cell touches, even in part: 3.33 to 6.67 covers
                // columns 3 to 6 with weights 0.67, 1, 1 and 0.67. The min stops rounding from
                // reaching past the last column.
                for (int xx = static_cast<int>(x0); xx < std::min(sw, static_cast<int>(std::ceil(x1))); ++xx) {
                    const double w = wy * Overlap(xx, xx + 1, x0, x1);
                    const unsigned char* p = row + xx * 4;
                    // Weighting colour by alpha keeps hidden colours out: an opaque red of 200
                    // beside a transparent black pixel averages to red 200 with alpha 128, not to
                    // red 100.
                    const double a = w * p[3];
                    acc[0] += a * p[0];
                    acc[1] += a * p[1];
                    acc[2] += a * p[2];
                    acc[3] += a;
                    area += w;
                }
            }
            unsigned char* q = d + y * dst->pitch + x * 4;
            // Colour is divided by the summed alpha, and a fully transparent cell, which has none,
            // gets black.
            for (int c = 0; c < 3; ++c) q[c] = acc[3] > 0 ? static_cast<unsigned char>(std::lround(acc[c] / acc[3])) : 0;
            q[3] = static_cast<unsigned char>(std::lround(area > 0 ? acc[3] / area : 0));
        }
    }
    const bool ok = WritePng(out, d, dw, dh, dst->pitch);
    if (!ok) std::fprintf(stderr, "scale_art: cannot write %s\n", out);
    SDL_FreeSurface(dst);
    SDL_FreeSurface(src);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    // The program name, the factor and whole pairs make an even count, so an odd one means a file
    // without its partner.
    if (argc < 4 || argc % 2 != 0) {
        std::fprintf(stderr, "usage: scale_art FACTOR IN.png OUT.png [IN.png OUT.png ...]\n");
        return 2;
    }
    const double factor = std::atof(argv[1]);
    // The negated form also rejects NaN, and text that is not a number arrives as 0 and fails too.
    if (!(factor > 0 && factor <= 1)) {
        std::fprintf(stderr, "scale_art: the factor must lie in (0, 1]\n");
        return 2;
    }
    // Stops at the first failure; pictures already written stay in place.
    for (int i = 2; i + 1 < argc; i += 2)
        if (!Scale(factor, argv[i], argv[i + 1])) return 1;
    return 0;
}
