// Writes the picture fuzzer's seed files into the folder it is given: PNG, JPEG and GIF files, each a
// kind of file the decoders must bound or get right. libpng, libjpeg and giflib write them where their
// writers can; the image data no writer makes (LZW clear codes, empty deflate blocks, data that go on past
// the rows or are damaged there) are written here, bit by bit.
#include <gif_lib.h>
#include <png.h>
#include <zlib.h>

#include <cstdio> // jpeglib.h needs FILE declared first
#include <jpeglib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace
{
using Bytes = std::string;

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "picture seeds: %s\n", what);
    std::exit(1);
}

/** Channel `c` of the pixel at x, y: a gradient with some noise on it, so that even a small picture's data
    take a few KiB. */
unsigned Level(int x, int y, int c)
{
    uint32_t noise = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u ^
                     static_cast<uint32_t>(c) * 83492791u;
    noise = (noise ^ (noise >> 16)) * 0x7feb352du;
    noise = (noise ^ (noise >> 15)) * 0x846ca68bu;
    return (static_cast<uint32_t>(x * (3 + c) + y * (5 - c)) + (noise ^ (noise >> 16)) % 48) & 0xFF;
}

/** The same at 16 bits, its low byte varying too. */
unsigned Level16(int x, int y, int c)
{
    return (Level(x, y, c) << 8) | (static_cast<unsigned>(x * 29 + y * 71 + c) & 0xFF);
}

/** Bits least significant first, as deflate and GIF's LZW pack them. */
struct Bits
{
    Bytes bytes;
    unsigned buffer = 0;
    int held = 0;

    void put(unsigned value, int count)
    {
        buffer |= value << held;
        for (held += count; held >= 8; held -= 8, buffer >>= 8)
            bytes += static_cast<char>(buffer & 0xFF);
    }
    /** Pads to a whole byte. */
    Bytes flushed()
    {
        if (held > 0)
            put(0, 8 - held);
        return bytes;
    }
};

// PNG

struct PngPicture
{
    int width, height, depth, type;
    bool interlaced = false;
    /** A 16-bit alpha channel never fully opaque or transparent. */
    bool translucent = false;
};

/** The rows of samples (no filter byte): Level's, a palette's index below 16, 16-bit samples big-endian. */
std::vector<Bytes> Rows(const PngPicture& p)
{
    const int channels = p.type == PNG_COLOR_TYPE_RGB         ? 3
                         : p.type == PNG_COLOR_TYPE_RGB_ALPHA ? 4
                         : p.type == PNG_COLOR_TYPE_GA        ? 2
                                                              : 1;
    std::vector<Bytes> rows(static_cast<size_t>(p.height));
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            for (int c = 0; c < channels; ++c)
            {
                if (p.depth == 8)
                {
                    const unsigned level = Level(x, y, c);
                    rows[y] += static_cast<char>(p.type == PNG_COLOR_TYPE_PALETTE ? level & 15 : level);
                    continue;
                }
                unsigned level = Level16(x, y, c);
                if (p.translucent && c == channels - 1)
                    level = 1 + level % 65534;
                rows[y] += {static_cast<char>(level >> 8), static_cast<char>(level & 0xFF)};
            }
    return rows;
}

/** The image data before deflate of a picture not interlaced: each row after its filter byte, 0 (none). */
Bytes Filtered(const PngPicture& p)
{
    Bytes data;
    for (const Bytes& row : Rows(p))
        data += '\0' + row;
    return data;
}

/** `data` deflated by zlib after its header; Z_FINISH ends the stream, Z_SYNC_FLUSH leaves it open at a
    byte. */
Bytes Deflated(const Bytes& data, int flush)
{
    z_stream z{};
    if (deflateInit(&z, Z_BEST_COMPRESSION) != Z_OK)
        Fail("deflateInit");
    Bytes out(deflateBound(&z, data.size()) + 16, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    if (deflate(&z, flush) != (flush == Z_FINISH ? Z_STREAM_END : Z_OK) || z.avail_in != 0)
        Fail("deflate");
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

void AppendPng(png_structp png, png_bytep data, size_t size)
{
    static_cast<Bytes*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), size);
}

/** A PNG through libpng's writer (which aborts, saying why, should it fail): set its chunks in `info`. */
class PngFile
{
  public:
    explicit PngFile(const PngPicture& p) : mPicture(p)
    {
        if (png == nullptr || info == nullptr)
            Fail("png_create_write_struct");
        png_set_write_fn(png, &mOut, AppendPng, nullptr);
        png_set_IHDR(png, info, static_cast<png_uint_32>(p.width), static_cast<png_uint_32>(p.height),
                     p.depth, p.type, p.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    }
    ~PngFile() { png_destroy_write_struct(&png, &info); }
    PngFile(const PngFile&) = delete;
    PngFile& operator=(const PngFile&) = delete;

    /** The file: its header and the chunks set, the rows by libpng (in seven passes when interlaced), then
        what `atEnd` sets, and the end. */
    Bytes write(const std::function<void()>& atEnd = {})
    {
        png_write_info(png, info);
        std::vector<Bytes> rows = Rows(mPicture);
        std::vector<png_bytep> pointers;
        for (Bytes& row : rows)
            pointers.push_back(reinterpret_cast<png_bytep>(row.data()));
        png_write_image(png, pointers.data());
        if (atEnd)
            atEnd();
        png_write_end(png, info);
        return mOut;
    }

    /** The file with `zlib` as its image data, as it is, in one IDAT chunk. */
    Bytes writeData(const Bytes& zlib)
    {
        png_write_info(png, info);
        png_write_chunk(png, reinterpret_cast<png_const_bytep>("IDAT"),
                        reinterpret_cast<png_const_bytep>(zlib.data()), zlib.size());
        png_write_chunk(png, reinterpret_cast<png_const_bytep>("IEND"), nullptr, 0);
        return mOut;
    }

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);

  private:
    const PngPicture mPicture;
    Bytes mOut;
};

/**
 * An empty deflate block with dynamic Huffman codes: its literal/length code holds the end of block alone
 * (one bit), its one distance code nothing. Its code-length code gives 18 (a run of zeros) one bit, 0 and 1
 * two; codes are sent first bit first, so 18 is 0, 0 is 10 and 1 is 11.
 */
void EmptyDynamicBlock(Bits& out)
{
    out.put(0, 1);  // not the last block
    out.put(2, 2);  // dynamic codes
    out.put(0, 5);  // 257 literal/length codes
    out.put(0, 5);  // 1 distance code
    out.put(14, 4); // 18 code-length codes, of 16 17 18 0 8 7 9 6 10 5 11 4 12 3 13 2 14 1
    for (unsigned length : {0, 0, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2})
        out.put(length, 3);
    out.put(0, 1), out.put(138 - 11, 7); // literals 0 to 137: none
    out.put(0, 1), out.put(118 - 11, 7); // literals 138 to 255: none
    out.put(3, 2);                       // the end of block: 1 bit
    out.put(1, 2);                       // the distance: none
    out.put(0, 1);                       // the block's one symbol, its end
}

/** An empty deflate block with fixed Huffman codes: its end of block, code 256, is 7 zero bits. */
void EmptyFixedBlock(Bits& out)
{
    out.put(0, 1); // not the last block
    out.put(1, 2); // fixed codes
    out.put(0, 7); // the end of block
}

/** A 1 x 1 grey PNG whose image data are `emptyBlocks` empty blocks, each as `emptyBlock` writes it, an empty
    stored block, then its row in a last stored block: emptyBlocks + 2 blocks begun before the row's last
    byte. */
Bytes PngEmptyBlocks(int emptyBlocks, void (*emptyBlock)(Bits&))
{
    const PngPicture p{1, 1, 8, PNG_COLOR_TYPE_GRAY};
    const Bytes row = Filtered(p);
    Bits bits;
    bits.bytes = "\x78\x01"; // deflate with a 32 KiB window; the pair a multiple of 31
    for (int i = 0; i < emptyBlocks; ++i)
        emptyBlock(bits);
    bits.put(0, 3); // stored, not the last; to the byte's end, then its length 0 and that length's complement
    Bytes zlib = bits.flushed() + Bytes("\0\0\xFF\xFF", 4);
    bits = {};
    bits.put(1, 1); // the last block
    bits.put(0, 2); // stored
    zlib += bits.flushed();
    zlib += {static_cast<char>(row.size()), '\0', static_cast<char>(~row.size()), '\xFF'};
    zlib += row;
    const uLong adler = adler32(1, reinterpret_cast<const Bytef*>(row.data()), static_cast<uInt>(row.size()));
    for (int shift : {24, 16, 8, 0})
        zlib += static_cast<char>((adler >> shift) & 0xFF);
    return PngFile(p).writeData(zlib);
}

/** Image data that go on 16 MiB past the last row (some 16 KiB deflated). */
Bytes PngDataPastRows()
{
    const PngPicture p{16, 16, 8, PNG_COLOR_TYPE_RGB};
    return PngFile(p).writeData(Deflated(Filtered(p) + Bytes(16 << 20, '\0'), Z_FINISH));
}

/** Image data whose whole rows are followed by a block of the reserved type and bytes of no meaning. */
Bytes PngDamagedPastRows()
{
    const PngPicture p{40, 40, 8, PNG_COLOR_TYPE_RGB_ALPHA};
    return PngFile(p).writeData(Deflated(Filtered(p), Z_SYNC_FLUSH) + "\x07\xA5\x5A\xFF");
}

/** 64 zTXt chunks, each of 256 KiB of the digit 0 (some 260 bytes deflated), before or after the rows. */
Bytes PngTextChunks(bool afterData)
{
    PngFile file({8, 8, 8, PNG_COLOR_TYPE_RGB});
    Bytes zeros(256 * 1024, '0');
    std::vector<png_text> texts(64);
    for (png_text& text : texts)
    {
        text.compression = PNG_TEXT_COMPRESSION_zTXt;
        text.key = const_cast<char*>("Comment");
        text.text = zeros.data();
    }
    const auto setText = [&]
    { png_set_text(file.png, file.info, texts.data(), static_cast<int>(texts.size())); };
    if (afterData)
        return file.write(setText);
    setText();
    return file.write();
}

/** 16-bit samples of colour type `type`, Adam7 or not; a grey picture has a transparent level. */
Bytes Png16(int type, bool interlaced)
{
    PngFile file({45, 29, 16, type, interlaced});
    if (type == PNG_COLOR_TYPE_GRAY)
    {
        png_color_16 key{};
        key.gray = static_cast<png_uint_16>(Level16(1, 0, 0));
        png_set_tRNS(file.png, file.info, nullptr, 0, &key);
    }
    return file.write();
}

/** 16-bit RGBA whose every pixel is translucent. */
Bytes PngPartialAlpha()
{
    return PngFile({32, 24, 16, PNG_COLOR_TYPE_RGB_ALPHA, false, true}).write();
}

/** A palette of 16 colours, the alpha of each in tRNS. */
Bytes PngPaletteAlpha()
{
    PngFile file({64, 64, 8, PNG_COLOR_TYPE_PALETTE});
    png_color colours[16];
    png_byte alpha[16];
    for (int i = 0; i < 16; ++i)
    {
        colours[i] = {static_cast<png_byte>(i * 16), static_cast<png_byte>(255 - i * 16), 128};
        alpha[i] = static_cast<png_byte>(i * 17);
    }
    png_set_PLTE(file.png, file.info, colours, 16);
    png_set_tRNS(file.png, file.info, alpha, 16, nullptr);
    return file.write();
}

/** 8-bit RGB whose colour at 0, 0 is transparent. */
Bytes PngColourKey()
{
    PngFile file({48, 48, 8, PNG_COLOR_TYPE_RGB});
    png_color_16 key{};
    key.red = static_cast<png_uint_16>(Level(0, 0, 0));
    key.green = static_cast<png_uint_16>(Level(0, 0, 1));
    key.blue = static_cast<png_uint_16>(Level(0, 0, 2));
    png_set_tRNS(file.png, file.info, nullptr, 0, &key);
    return file.write();
}

/** An 8-bit RGBA picture of a control's size, Adam7. */
Bytes PngInterlaced()
{
    return PngFile({160, 120, 8, PNG_COLOR_TYPE_RGB_ALPHA, true}).write();
}

// JPEG

/** A JPEG through libjpeg's compressor (which exits, saying why, should it fail) of Level's samples in
    `components` (1 grey, 3 RGB, 4 CMYK), after `setup` has chosen its coding. */
Bytes Jpeg(int width, int height, int components, const std::function<void(jpeg_compress_struct&)>& setup)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* bytes = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &bytes, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = components;
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
    jpeg_set_defaults(&info);
    setup(info);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(static_cast<size_t>(width * components));
    while (info.next_scanline < info.image_height)
    {
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < components; ++c)
                row[static_cast<size_t>(x * components + c)] =
                    static_cast<JSAMPLE>(Level(x, static_cast<int>(info.next_scanline), c));
        JSAMPROW rows = row.data();
        jpeg_write_scanlines(&info, &rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    Bytes out(reinterpret_cast<const char*>(bytes), size);
    std::free(bytes);
    return out;
}

/** libjpeg's progression, in 4:2:0 (its default) or 4:4:4. */
Bytes JpegProgressive(bool fullChroma)
{
    return Jpeg(96, 64, 3,
                [&](jpeg_compress_struct& info)
                {
                    if (fullChroma)
                        info.comp_info[0].h_samp_factor = info.comp_info[0].v_samp_factor = 1;
                    jpeg_simple_progression(&info);
                });
}

/** Arithmetic coding, sequential or in libjpeg's progression. */
Bytes JpegArithmetic(bool progressive)
{
    return Jpeg(96, 64, 3,
                [&](jpeg_compress_struct& info)
                {
                    info.arith_code = TRUE;
                    if (progressive)
                        jpeg_simple_progression(&info);
                });
}

/** 1135 scans: the DC of all three components, then each AC coefficient of each component at 5 bits less
    precision, then refined bit by bit. */
Bytes JpegManyScans()
{
    std::vector<jpeg_scan_info> scans{{3, {0, 1, 2, 0}, 0, 0, 0, 0}};
    for (int component = 0; component < 3; ++component)
        for (int k = 1; k < 64; ++k)
        {
            scans.push_back({1, {component, 0, 0, 0}, k, k, 0, 5});
            for (int bit = 4; bit >= 0; --bit)
                scans.push_back({1, {component, 0, 0, 0}, k, k, bit + 1, bit});
        }
    return Jpeg(16, 16, 3,
                [&](jpeg_compress_struct& info)
                {
                    info.scan_info = scans.data();
                    info.num_scans = static_cast<int>(scans.size());
                });
}

/** Components sampled 2 x 2, 2 x 1 and 1 x 1. */
Bytes JpegMixedSampling()
{
    return Jpeg(88, 56, 3,
                [](jpeg_compress_struct& info)
                {
                    info.comp_info[1].h_samp_factor = 2;
                    info.comp_info[1].v_samp_factor = 1;
                });
}

/** Four components, stored as CMYK. This libjpeg writes 8-bit samples only: there is no 12-bit seed. */
Bytes JpegCmyk()
{
    return Jpeg(64, 64, 4, [](jpeg_compress_struct&) {});
}

// GIF

int AppendGif(GifFileType* gif, const GifByteType* bytes, int count)
{
    static_cast<Bytes*>(gif->UserData)
        ->append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(count));
    return count;
}

/** A GIF89a through giflib's writer: its logical screen, a global palette of `colours` (a power of 2). */
class GifFile
{
  public:
    GifFile(int width, int height, int colours)
    {
        int error = 0;
        gif = EGifOpen(&mOut, AppendGif, &error);
        if (gif == nullptr)
            Fail("EGifOpen");
        EGifSetGifVersion(gif, true);
        std::vector<GifColorType> palette;
        for (int i = 0; i < colours; ++i)
            palette.push_back({static_cast<GifByteType>(Level(i, 0, 0)),
                               static_cast<GifByteType>(Level(i, 0, 1)),
                               static_cast<GifByteType>(Level(i, 0, 2))});
        ColorMapObject* map = GifMakeMapObject(colours, palette.data());
        check(map != nullptr && EGifPutScreenDesc(gif, width, height, 8, 0, map) == GIF_OK);
        GifFreeMapObject(map);
    }
    ~GifFile()
    {
        if (gif != nullptr)
            EGifCloseFile(gif, nullptr);
    }
    GifFile(const GifFile&) = delete;
    GifFile& operator=(const GifFile&) = delete;

    void check(bool ok)
    {
        if (!ok)
            Fail(GifErrorString(gif->Error));
    }

    /** Image data as they are: the codes `packed` in sub-blocks of at most 255 bytes, then the terminator. */
    void putData(const Bytes& packed)
    {
        for (size_t at = 0; at < packed.size(); at += 255)
        {
            Bytes block(1, static_cast<char>(std::min<size_t>(255, packed.size() - at)));
            block += packed.substr(at, 255);
            const auto* bytes = reinterpret_cast<const GifByteType*>(block.data());
            check((at == 0 ? EGifPutCode(gif, 2, bytes) : EGifPutCodeNext(gif, bytes)) == GIF_OK);
        }
        check(EGifPutCodeNext(gif, nullptr) == GIF_OK);
    }

    /** The file, with its trailer. */
    Bytes finish()
    {
        int error = 0;
        const int closed = EGifCloseFile(gif, &error);
        gif = nullptr;
        if (closed != GIF_OK)
            Fail(GifErrorString(error));
        return mOut;
    }

    GifFileType* gif = nullptr;

  private:
    Bytes mOut;
};

// With 4 colours codes start 3 bits wide: 0 to 3 the colours, 4 the clear code, 5 the end.
constexpr unsigned cClearCode = 4, cEndCode = 5;

/** A 1 x 1 picture whose data are `clearCodes` clear codes, then its pixel and the end: they reset the code
    table that many times, at 3 bits each. */
Bytes GifClearCodes(int clearCodes)
{
    GifFile file(1, 1, 4);
    file.check(EGifPutImageDesc(file.gif, 0, 0, 1, 1, false, nullptr) == GIF_OK);
    Bits codes;
    for (int i = 0; i < clearCodes; ++i)
        codes.put(cClearCode, 3);
    codes.put(2, 3);
    codes.put(cEndCode, 3);
    file.putData(codes.flushed());
    return file.finish();
}

/**
 * A 1 x 1 picture of 2 colours whose data are `clearCodes` clear codes of a bit each, then its pixel and the
 * end: the cheapest table resets a file can hold. Its code size is 0, the smallest giflib reads (codes start
 * 1 bit wide: 0 the colour, 1 the clear code, 2 the end); the pixel, 0, takes a bit, and the end 2 (after a
 * clear code the table's next entry is 3, each code read moves it on, and once it passes 2 to the power of
 * the width the codes widen: the pixel moves it to 4).
 * giflib's writer writes a code size of 2 at least, here the byte after the screen (13 bytes), the palette
 * (6) and the image's descriptor (10): it is set to 0 afterwards.
 */
Bytes GifOneBitClearCodes(int clearCodes)
{
    GifFile file(1, 1, 2);
    file.check(EGifPutImageDesc(file.gif, 0, 0, 1, 1, false, nullptr) == GIF_OK);
    Bits codes;
    for (int i = 0; i < clearCodes; ++i)
        codes.put(1, 1);
    codes.put(0, 1);
    codes.put(2, 2);
    file.putData(codes.flushed());
    Bytes gif = file.finish();
    if (gif.size() < 30 || gif[29] != 2)
        Fail("the GIF's code size is not where it should be");
    gif[29] = '\0';
    return gif;
}

/** A 1 x 1 picture followed by 4000 images of 8192 x 8192 whose data are a clear code and the end. */
Bytes GifManyImages()
{
    GifFile file(1, 1, 4);
    GifPixelType pixel = 1;
    file.check(EGifPutImageDesc(file.gif, 0, 0, 1, 1, false, nullptr) == GIF_OK &&
               EGifPutLine(file.gif, &pixel, 1) == GIF_OK);
    Bits codes;
    codes.put(cClearCode, 3);
    codes.put(cEndCode, 3);
    const Bytes data = codes.flushed();
    for (int i = 0; i < 4000; ++i)
    {
        file.check(EGifPutImageDesc(file.gif, 0, 0, 8192, 8192, false, nullptr) == GIF_OK);
        file.putData(data);
    }
    return file.finish();
}

/** 16 colours, the rows interlaced, colour 5 transparent. */
Bytes GifInterlaced()
{
    constexpr int cWidth = 96, cHeight = 72;
    GifFile file(cWidth, cHeight, 16);
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSAL_UNSPECIFIED;
    control.TransparentColor = 5;
    GifByteType extension[4];
    const size_t size = EGifGCBToExtension(&control, extension);
    file.check(EGifPutExtension(file.gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(size), extension) ==
                   GIF_OK &&
               EGifPutImageDesc(file.gif, 0, 0, cWidth, cHeight, true, nullptr) == GIF_OK);
    // Every 8th row from 0, every 8th from 4, every 4th from 2, every 2nd from 1.
    for (const auto& [first, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
        for (int y = first; y < cHeight; y += step)
        {
            std::vector<GifPixelType> row(cWidth);
            for (int x = 0; x < cWidth; ++x)
                row[static_cast<size_t>(x)] = static_cast<GifPixelType>(Level(x, y, 0) & 15);
            file.check(EGifPutLine(file.gif, row.data(), cWidth) == GIF_OK);
        }
    return file.finish();
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder(argv[1]);
    std::filesystem::create_directories(folder);
    const std::vector<std::pair<const char*, std::function<Bytes()>>> seeds{
        // The code table reset as often as 1 pixel allows (1 / 64, rounded up: 1 with its pixels, and 524288
        // more), and once more; then 8 million times, a bit each, in a file within libFuzzer's longest input
        // (1 MiB).
        {"gif_resets_to_the_bound.gif", [] { return GifClearCodes(524289); }},
        {"gif_resets_past_the_bound.gif", [] { return GifClearCodes(524290); }},
        {"gif_resets_8_million.gif", [] { return GifOneBitClearCodes(8000000); }},
        {"gif_many_images.gif", GifManyImages},
        {"gif_interlaced_transparent.gif", GifInterlaced},
        // The deflate blocks 1 grey pixel allows (2 bytes of rows / 1024, rounded up: 1, 2 for its row and
        // 65536 more: 65539, the row's, a stored one and 65537 empty ones), and one more; then twice as many,
        // which the count stops at one past that bound.
        {"png_blocks_to_the_bound.png", [] { return PngEmptyBlocks(65537, EmptyDynamicBlock); }},
        {"png_blocks_past_the_bound.png", [] { return PngEmptyBlocks(65538, EmptyDynamicBlock); }},
        {"png_blocks_twice_the_bound.png", [] { return PngEmptyBlocks(131076, EmptyFixedBlock); }},
        {"png_data_past_rows.png", PngDataPastRows},
        {"png_damaged_past_rows.png", PngDamagedPastRows},
        {"png_ztxt_before_data.png", [] { return PngTextChunks(false); }},
        {"png_ztxt_after_data.png", [] { return PngTextChunks(true); }},
        {"png_adam7_16_rgb.png", [] { return Png16(PNG_COLOR_TYPE_RGB, true); }},
        {"png_adam7_16_rgba.png", [] { return Png16(PNG_COLOR_TYPE_RGB_ALPHA, true); }},
        {"png_adam7_16_grey_trns.png", [] { return Png16(PNG_COLOR_TYPE_GRAY, true); }},
        {"png_16_rgb.png", [] { return Png16(PNG_COLOR_TYPE_RGB, false); }},
        {"png_16_rgba.png", [] { return Png16(PNG_COLOR_TYPE_RGB_ALPHA, false); }},
        {"png_16_grey_trns.png", [] { return Png16(PNG_COLOR_TYPE_GRAY, false); }},
        {"png_16_rgba_translucent.png", PngPartialAlpha},
        {"png_palette_trns.png", PngPaletteAlpha},
        {"png_rgb_colour_key.png", PngColourKey},
        {"png_adam7_8_rgba.png", PngInterlaced},
        {"jpeg_progressive_420.jpg", [] { return JpegProgressive(false); }},
        {"jpeg_progressive_444.jpg", [] { return JpegProgressive(true); }},
        {"jpeg_arithmetic.jpg", [] { return JpegArithmetic(false); }},
        {"jpeg_arithmetic_progressive.jpg", [] { return JpegArithmetic(true); }},
        {"jpeg_many_scans.jpg", JpegManyScans},
        {"jpeg_sampled_22_21_11.jpg", JpegMixedSampling},
        {"jpeg_cmyk.jpg", JpegCmyk},
    };
    for (const auto& [name, make] : seeds)
    {
        const Bytes bytes = make();
        std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
        if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())))
            Fail(name);
    }
    return 0;
}
