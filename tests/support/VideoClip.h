/*
 * Builds a complete AVI file in memory, writes it out in the constructor and deletes it in the
 * destructor. Bytes appends little-endian values; a chunk whose length is not yet known reserves
 * its size field, and EndChunk fills it in once the contents are there. The header list comes
 * first, then the frames, whose positions are collected on the way for the index at the end.
 * IsWritten tells whether the whole file reached the disk.
 */
#pragma once
// A small uncompressed video written by the tests: an AVI file of
// width x height 24-bit frames at a whole frame rate, frame i filled with
// FrameColour(i).

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

inline COLORREF FrameColour(int frame)
{
    // Frame 7 gives red 280 % 256 = 24 and blue 255 - 70 = 185. Red repeats after 32 frames and
    // blue after 128, so the first 128 frames all differ.
    return RGB((frame * 40) % 256, 128, 255 - (frame * 10) % 256);
}

class VideoClip {
public:
    VideoClip(const std::wstring& path, int width, int height, int framesPerSecond, int frames)
    {
        // Bitmap rows are padded to a multiple of 4 bytes: a width of 10 needs 30 bytes and takes
        // 32.
        const uint32_t frameBytes = static_cast<uint32_t>(width * 3 + 3) / 4 * 4 * height;
        Bytes out;
        out.Tag("RIFF");
        const size_t riffSize = out.Reserve();
        out.Tag("AVI ");

        out.Tag("LIST");
        const size_t headerSize = out.Reserve();
        out.Tag("hdrl");
        out.Tag("avih");
        out.U32(56);
        // Rounded down, so 30 frames a second give 33333; the stream header below keeps the exact
        // rate as rate over scale. framesPerSecond must not be 0.
        out.U32(1000000 / framesPerSecond);   // microseconds per frame
        out.U32(frameBytes * framesPerSecond);
        out.U32(0);
        out.U32(0x10);                        // has an index
        out.U32(frames);
        out.U32(0);
        out.U32(1);                           // streams
        out.U32(frameBytes);
        out.U32(width);
        out.U32(height);
        for (int i = 0; i < 4; ++i) out.U32(0);
        out.Tag("LIST");
        const size_t streamSize = out.Reserve();
        out.Tag("strl");
        out.Tag("strh");
        out.U32(56);
        out.Tag("vids");
        out.U32(0);                           // no codec: device-independent bitmaps
        out.U32(0);
        out.U32(0);                           // priority, language
        out.U32(0);
        out.U32(1);                           // scale
        out.U32(framesPerSecond);             // rate
        out.U32(0);
        out.U32(frames);
        out.U32(frameBytes);
        out.U32(0xFFFFFFFF);
        out.U32(0);
        out.U16(0);
        out.U16(0);
        out.U16(static_cast<uint16_t>(width));
        out.U16(static_cast<uint16_t>(height));
        out.Tag("strf");
        out.U32(40);
        out.U32(40);
        out.U32(width);
        out.U32(height);
        out.U16(1);
        out.U16(24);
        out.U32(BI_RGB);
        out.U32(frameBytes);
        for (int i = 0; i < 4; ++i) out.U32(0);
        // The inner list closes first. EndChunk counts up to the current end of the data, so a
        // list must be closed before anything that follows it is appended.
        out.EndChunk(streamSize);
        out.EndChunk(headerSize);

        out.Tag("LIST");
        const size_t moviSize = out.Reserve();
        const size_t moviStart = out.data.size();
        out.Tag("movi");
        std::vector<uint32_t> offsets;
        for (int frame = 0; frame < frames; ++frame) {
            // Counted from the "movi" tag, not from the start of the file, so the first frame is
            // at 4.
            offsets.push_back(static_cast<uint32_t>(out.data.size() - moviStart));
            out.Tag("00db");
            out.U32(frameBytes);
            const COLORREF colour = FrameColour(frame);
            for (uint32_t i = 0; i < frameBytes / 3; ++i) {
                // 24-bit bitmaps store blue first.
                out.data.push_back(GetBValue(colour));
                out.data.push_back(GetGValue(colour));
                out.data.push_back(GetRValue(colour));
            }
            while (out.data.size() % 2) out.data.push_back(0);
        }
        out.EndChunk(moviSize);

        out.Tag("idx1");
        out.U32(static_cast<uint32_t>(16 * frames));
        for (int frame = 0; frame < frames; ++frame) {
            out.Tag("00db");
            out.U32(0x10);                    // key frame
            out.U32(offsets[frame]);
            out.U32(frameBytes);
        }
        // Closed last, because the RIFF size covers the index too.
        out.EndChunk(riffSize);

        FILE* file = _wfopen(path.c_str(), L"wb");
        // m_path stays empty here, so the destructor deletes nothing; after a short write it is
        // set, and the partial file is still removed.
        if (!file) return;
        m_written = std::fwrite(out.data.data(), 1, out.data.size(), file) == out.data.size();
        std::fclose(file);
        m_path = path;
    }
    ~VideoClip()
    {
        if (!m_path.empty()) ::DeleteFileW(m_path.c_str());
    }
    VideoClip(const VideoClip&) = delete;
    VideoClip& operator=(const VideoClip&) = delete;

    bool IsWritten() const { return m_written; }
    const std::wstring& Path() const { return m_path; }

private:
    struct Bytes {
        std::vector<uint8_t> data;
        void Tag(const char* tag) { data.insert(data.end(), tag, tag + 4); }
        void U16(uint16_t value)
        {
            data.push_back(value & 0xFF);
            data.push_back(value >> 8);
        }
        void U32(uint32_t value)
        {
            for (int i = 0; i < 4; ++i) data.push_back((value >> (8 * i)) & 0xFF);
        }
        // A size field to fill in at the end of its chunk.
        size_t Reserve()
        {
            U32(0);
            return data.size() - 4;
        }
        void EndChunk(size_t sizeField)
        {
            // Leaves out the tag and the size field itself: for the RIFF field at offset 4 in 1000
            // bytes of data, the size is 992.
            const uint32_t size = static_cast<uint32_t>(data.size() - sizeField - 4);
            for (int i = 0; i < 4; ++i) data[sizeField + i] = (size >> (8 * i)) & 0xFF;
        }
    };

    std::wstring m_path;
    bool m_written = false;
};
