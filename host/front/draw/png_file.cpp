// PNG output through libpng.
#include "host/front/draw/png_file.h"

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "host/core/cockpit/host_error.h"

namespace orvex {

namespace {

// Encodes pictures as 8-bit RGBA PNGs through libpng, either from straight RGBA pixels into a
// string in memory or from a Cairo ARGB32 surface into a file on disk. Both paths check the
// picture, create the libpng structs, set a setjmp point, then send header, rows and end in that
// order. The surface path also undoes Cairo's alpha multiplication row by row. Failures surface as
// HostError, once the libpng structs have been released.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Cairo keeps colours multiplied by alpha; PNG keeps them straight.
uint8_t straight(uint32_t channel, uint32_t alpha) {
    // Adding half of alpha rounds to nearest: channel 64 at alpha 128 gives (16320 + 64) / 128 =
    // 128. Alpha 0 holds no colour to recover and would divide by zero.
    return alpha == 0 ? 0 : static_cast<uint8_t>((channel * 255 + alpha / 2) / alpha);
}

// libpng calls this with each piece of output; the io pointer is the string handed to
// png_set_write_fn.
void append_bytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), length);
}

// A string needs no flushing, but a null flush callback would make libpng fall back to its stdio
// one, which takes the io pointer for a FILE.
void flush_nothing(png_structp) {}

}  // namespace

std::string png_bytes(const RgbaImage& image, int level) {
    // The sizes are widened before multiplying, since 40000 x 40000 x 4 would overflow an int. A
    // larger buffer passes; a shorter one would be read past its end.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() <
            static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
        throw HostError("no picture to encode");
    }
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    // A null info stands for either creation failing; png_destroy_write_struct accepts a null png.
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        throw HostError("cannot encode a picture: out of memory");
    }
    // libpng reports its errors by longjmp; nothing with a destructor is made past here.
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        throw HostError("cannot encode a picture");
    }
    png_set_write_fn(png, &out, append_bytes, flush_nothing);
    png_set_compression_level(png, level);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
                 static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y) {
        png_write_row(png, const_cast<png_bytep>(image.pixel(0, y)));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

void write_png(cairo_surface_t* surface, const std::filesystem::path& file, int level) {
    // Drawing still pending in Cairo must reach the pixel memory before it is read directly.
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    if (data == nullptr || cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32 ||
        width <= 0 || height <= 0) {
        throw HostError("cannot write '" + file.string() + "': no picture to write");
    }
    // Opened only after the surface has passed its checks, because "wb" empties a file that
    // already exists.
    std::unique_ptr<std::FILE, FileCloser> out(std::fopen(file.string().c_str(), "wb"));
    if (!out) throw HostError("cannot write '" + file.string() + "'");

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        throw HostError("cannot write '" + file.string() + "': out of memory");
    }
    // One row's buffer, reused for all rows and allocated ahead of setjmp so that an error jump
    // never skips its destructor.
    std::vector<uint8_t> row(static_cast<size_t>(width) * 4);
    // libpng reports its errors by longjmp; nothing with a destructor is made past here.
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        throw HostError("cannot write '" + file.string() + "'");
    }
    png_init_io(png, out.get());
    png_set_compression_level(png, level);
    // No row filters: a cockpit's flat paint and bitmaps compress about as well without,
    // and choosing a filter for every row is most of what writing costs.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        // Rows lie stride bytes apart, which may exceed width * 4, so the offset is taken in bytes
        // before the cast.
        const auto* pixels =
            reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            // ARGB32 is a 32-bit value in native byte order; shifts pick out the channels the same
            // way on any machine.
            const uint32_t argb = pixels[x];
            const uint32_t alpha = argb >> 24;
            uint8_t* rgba = &row[static_cast<size_t>(x) * 4];
            if (alpha == 0xff) {  // a snapshot's sheet is opaque: nothing to divide
                rgba[0] = static_cast<uint8_t>(argb >> 16);
                rgba[1] = static_cast<uint8_t>(argb >> 8);
                rgba[2] = static_cast<uint8_t>(argb);
            } else {
                rgba[0] = straight((argb >> 16) & 0xff, alpha);
                rgba[1] = straight((argb >> 8) & 0xff, alpha);
                rgba[2] = straight(argb & 0xff, alpha);
            }
            rgba[3] = static_cast<uint8_t>(alpha);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // The last bytes may still sit in stdio's buffer, so a full disk may show only here;
    // FileCloser ignores what fclose returns.
    if (std::fflush(out.get()) != 0) throw HostError("cannot write '" + file.string() + "'");
}

}  // namespace orvex
