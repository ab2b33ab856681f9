#pragma once
// A small log built by the tests (channels with known samples over ranges
// of one layer), a data component that offers the worksheet's "Main",
// "Reference" and "Overlay" range lists and "Cursor" and "Datum" markers,
// and the picture of a graph drawn through its own paint path. Shared by the
// tests and the benchmark.
#include <windows.h>

#include <memory>
#include <vector>

#include "../data/ArrayChannel.h"
#include "../support/PlacedControl.h"
#include "../support/ReadInPlace.h"
#include "data/Channel.h"
#include "data/ChannelBlock.h"
#include "data/ChannelDescriptor.h"
#include "data/DataArrays.h"
#include "data/DataLayer.h"
#include "data/DataSource.h"
#include "data/DataTypes.h"
#include "data/markers/Marker.h"
#include "data/markers/MarkerBlock.h"
#include "data/markers/Range.h"
#include "data/markers/RangeBlock.h"
#include "data/markers/RangeGroup.h"
#include "data/markers/MarkerGroup.h"
#include "data/markers/RangeList.h"
#include "display/ports/DataPort.h"
#include "display/window/CustomControl.h"
#include "display/worksheet/Worksheet.h"
#include "tdgraph/control/XYControl.h"

// A logged channel whose samples the test gives.
using CTestChannel = CArrayChannel;

// Float samples at a fixed rate from time 0; NaN marks an invalid sample.
// An empty array of a type's samples at a fixed rate from time 0.
template <class Type>
platform::ComPtr<IDataArray> SampledArray(double rate, size_t count)
{
    DataArrayDesc description;
    description.rate = rate;
    description.count = static_cast<int32_t>(count);
    description.endTime = count * 1e6 / rate;
    IDataArray* raw = nullptr;
    platform::MakeComObject<Type>()->CreateArray(&description, &raw);
    platform::ComPtr<IDataArray> array;
    array.Attach(raw);
    return array;
}

inline platform::ComPtr<IFloatDataArray> SampledFloats(double rate, const std::vector<float>& values)
{
    platform::ComPtr<IDataArray> array = SampledArray<CFloatDataType>(rate, values.size());
    platform::ComPtr<IFloatDataArray> floats;
    array.As(floats);
    float* buffer = nullptr;
    BYTE* flags = nullptr;
    uint32_t count = 0;
    floats->GetBuffer(&buffer, &flags, &count);
    for (uint32_t i = 0; i < count; ++i) {
        const bool valid = values[i] == values[i];
        buffer[i] = valid ? values[i] : 0.0f;
        flags[i] = valid ? 1 : 0;
    }
    floats->SetModified(buffer, kArrayValuesChanged);
    return floats;
}

// A bit channel of the log's "Status" block: whole numbers at a fixed rate
// from time 0; active when any sample is not 0.
class CTestBitChannel : public CBitChannel {
public:
    // Sharing another channel's samples.
    CTestBitChannel(CChannelDescriptor* descriptor, platform::ComPtr<IDataArray> array)
        : CBitChannel(descriptor), m_array(std::move(array)), m_active(true)
    {
        m_status = kChannelValid;
    }
    CTestBitChannel(CChannelDescriptor* descriptor, double rate, const std::vector<int32_t>& values)
        : CBitChannel(descriptor)
    {
        m_status = kChannelValid;
        m_array = SampledArray<CIntDataType>(rate, values.size());
        platform::ComPtr<IIntDataArray> bits;
        m_array.As(bits);
        int32_t* buffer = nullptr;
        BYTE* flags = nullptr;
        uint32_t count = 0;
        bits->GetBuffer(&buffer, &flags, &count);
        for (uint32_t i = 0; i < count; ++i) {
            buffer[i] = values[i];
            flags[i] = 1;
            m_active = m_active || values[i] != 0;
        }
        bits->SetModified(buffer, kArrayValuesChanged);
    }
    int GetDataArray(CRange*, IDataArray** array) override
    {
        *array = m_array.Get();
        (*array)->AddRef();
        return 0;
    }
    double GetRate() override { return m_array->GetRate(); }
    bool IsActive() override { return m_active; }

private:
    platform::ComPtr<IDataArray> m_array;
    bool m_active = false;
};

// One layer of a log running from 0 to its end (microseconds), with laps.
class CTestLog {
public:
    explicit CTestLog(double end)
    {
        m_layer = m_source.AddLayer(std::make_unique<CDataLayer>(tstring()));
        COriginMarker* origin = m_source.GetOriginMarker();
        std::unique_ptr<CMarker> sol = origin->CreateChild(0.0);
        m_sol = sol.get();
        m_sol->SetClassName(L"SOL");
        m_sol->SetChannelBlock(m_layer->GetLoggedChannelBlock());
        std::unique_ptr<CMarker> eol = origin->CreateChild(end);
        eol->SetClassName(L"EOL");
        eol->SetEndLimit();
        eol->SetChannelBlock(m_layer->GetLoggedChannelBlock());
        m_layer->PeekMarkerBlock()->SetLimits(std::move(sol), std::move(eol));
    }
    CRange* All() { return m_layer->GetAllRange(); }
    CDataSource& GetSource() { return m_source; }
    // A range of the log between two times.
    CRange* Lap(double start, double end, const wchar_t* name)
    {
        m_markers.push_back(std::make_unique<CMarker>(m_sol, start, 0.0f));
        CMarker* a = m_markers.back().get();
        m_markers.push_back(std::make_unique<CMarker>(m_sol, end, 0.0f));
        CMarker* b = m_markers.back().get();
        a->SetTime(start);
        b->SetTime(end);
        m_laps.push_back(std::make_unique<CRange>(a, b, name));
        return m_laps.back().get();
    }
    // A group of ranges of the log, one per (start, end), named "Lap n".
    CRangeGroup* Group(const std::vector<std::pair<double, double>>& spans)
    {
        m_groups.push_back(std::make_unique<CRangeGroup>(L"Laps"));
        CRangeGroup* group = m_groups.back().get();
        for (size_t i = 0; i < spans.size(); ++i) {
            m_markers.push_back(std::make_unique<CMarker>(m_sol, spans[i].first, 0.0f));
            CMarker* a = m_markers.back().get();
            m_markers.push_back(std::make_unique<CMarker>(m_sol, spans[i].second, 0.0f));
            CMarker* b = m_markers.back().get();
            a->SetTime(spans[i].first);
            b->SetTime(spans[i].second);
            tstring name;
            name.Format(L"Lap %d", static_cast<int>(i + 1));
            group->AddRange(std::make_unique<CRange>(a, b, name));
        }
        return group;
    }
    // A marker of a named group of the log, which takes it over.
    CMarker* AddGroupMarker(const wchar_t* group, double time, const wchar_t* type, const wchar_t* name,
                            const wchar_t* comment = L"")
    {
        std::unique_ptr<CMarker> marker = m_source.GetOriginMarker()->CreateChild(time);
        marker->SetClassName(type);
        marker->SetName(name);
        marker->SetComment(comment);
        marker->SetChannelBlock(m_layer->GetLoggedChannelBlock());
        return m_layer->PeekMarkerBlock()->AddMarker(group, std::move(marker));
    }
    // A range group of the log's range block, one range per (start, end),
    // named "Lap n"; the markers belong to the group "Marks".
    CRangeGroup* AddRangeGroup(const wchar_t* name, const std::vector<std::pair<double, double>>& spans)
    {
        CRangeGroup* group = m_layer->GetRangeBlock()->GetOrCreateRangeGroup(name);
        for (size_t i = 0; i < spans.size(); ++i) {
            CMarker* a = AddGroupMarker(L"Marks", spans[i].first, L"S", L"");
            CMarker* b = AddGroupMarker(L"Marks", spans[i].second, L"E", L"");
            tstring lap;
            lap.Format(L"Lap %d", static_cast<int>(i + 1));
            group->AddRange(std::make_unique<CRange>(a, b, lap));
        }
        return group;
    }
    // A bit channel of the "Status" block.
    CTestBitChannel* AddBits(const char* name, double rate, const std::vector<int32_t>& values, int color = 0)
    {
        return AddStatus(std::make_unique<CTestBitChannel>(Describe(name, color), rate, values));
    }
    // A bit channel of the "Status" block sharing an array.
    CTestBitChannel* AddSharedBits(const char* name, platform::ComPtr<IDataArray> array)
    {
        return AddStatus(std::make_unique<CTestBitChannel>(Describe(name, 0), std::move(array)));
    }
    // A text channel: not something a graph can draw.
    CChannel* AddText(const char* name)
    {
        m_descriptors.push_back(std::make_unique<CStringChannelDescriptor>(CQualifiedName(name)));
        return AddOwned(m_layer->GetLoggedChannelBlock(), &CChannelBlock::AddChannel,
                        std::make_unique<CTestChannel>(m_descriptors.back().get(), nullptr));
    }
    // Samples at a fixed rate from time 0; NaN marks an invalid sample.
    CTestChannel* Add(const char* name, double rate, const std::vector<float>& values, int color = 0, int decimals = 2)
    {
        platform::ComPtr<IDataArray> array;
        SampledFloats(rate, values).As(array);
        m_descriptors.push_back(std::make_unique<CNumericChannelDescriptor>(CQualifiedName(name)));
        m_descriptors.back()->SetDisplayDPS(decimals);
        m_descriptors.back()->SetDisplayColorIndex(color);
        return AddOwned(m_layer->GetLoggedChannelBlock(), &CChannelBlock::AddChannel,
                        std::make_unique<CTestChannel>(m_descriptors.back().get(), array));
    }

    // Another channel over the samples of one already added (no copy), for
    // many long channels without their memory.
    CTestChannel* Share(const char* name, CTestChannel* samples, int color = 0)
    {
        IDataArray* raw = nullptr;
        samples->GetDataArray(nullptr, &raw);
        platform::ComPtr<IDataArray> array;
        array.Attach(raw);
        m_descriptors.push_back(std::make_unique<CNumericChannelDescriptor>(CQualifiedName(name)));
        m_descriptors.back()->SetDisplayColorIndex(color);
        return AddOwned(m_layer->GetLoggedChannelBlock(), &CChannelBlock::AddChannel,
                        std::make_unique<CTestChannel>(m_descriptors.back().get(), array));
    }

    // Logged 16-bit words read in place at a fixed rate from time 0, as the
    // log reader hands them over: floats by the block's scaling, or whole
    // numbers (valid between the block's minimum and maximum).
    CTestChannel* AddLogged(const char* name, double rate, std::vector<int16_t> words, const RawSampleBlock& scaling,
                            bool wholeNumbers, int color = 0)
    {
        auto kept = std::make_shared<const std::vector<int16_t>>(std::move(words));
        DataArrayDesc description;
        description.rate = rate;
        description.endTime = kept->size() * 1e6 / rate;
        RawSampleBlock block = scaling;
        block.samples = kept->data();
        block.count = static_cast<uint32_t>(kept->size());
        platform::ComPtr<IDataArray> array;
        IDataArray* raw = nullptr;
        if (wholeNumbers) {
            platform::MakeComObject<CIntDataType>()->CreateArray(&description, &raw);
            array.Attach(raw);
            dynamic_cast<CIntDataArray*>(raw)->ViewRawSamples(block, kept);
        } else {
            platform::MakeComObject<CFloatDataType>()->CreateArray(&description, &raw);
            array.Attach(raw);
            dynamic_cast<CFloatDataArray*>(raw)->ViewRawSamples(block, kept);
        }
        m_descriptors.push_back(std::make_unique<CNumericChannelDescriptor>(CQualifiedName(name)));
        m_descriptors.back()->SetDisplayColorIndex(color);
        return AddOwned(m_layer->GetLoggedChannelBlock(), &CChannelBlock::AddChannel,
                        std::make_unique<CTestChannel>(m_descriptors.back().get(), array));
    }

    // Words logged as their own values, 1 for 1.
    CTestChannel* AddWords(const char* name, double rate, const std::vector<int16_t>& words, bool wholeNumbers = false)
    {
        RawSampleBlock scaling;
        scaling.minimum = -30000;
        scaling.maximum = 30000;
        return AddLogged(name, rate, words, scaling, wholeNumbers);
    }

private:
    CChannelDescriptor* Describe(const char* name, int color)
    {
        m_descriptors.push_back(std::make_unique<CNumericChannelDescriptor>(CQualifiedName(name)));
        m_descriptors.back()->SetDisplayColorIndex(color);
        return m_descriptors.back().get();
    }
    CTestBitChannel* AddStatus(std::unique_ptr<CTestBitChannel> channel)
    {
        return AddOwned(m_layer->GetStatusChannelBlock(), &CChannelBlock::AddChannel, std::move(channel));
    }

    CDataSource m_source;
    CDataLayer* m_layer = nullptr;   // the source's
    CMarker* m_sol = nullptr;        // the origin's
    std::vector<std::unique_ptr<CChannelDescriptor>> m_descriptors;
    std::vector<std::unique_ptr<CMarker>> m_markers;
    std::vector<std::unique_ptr<CRange>> m_laps;
    std::vector<std::unique_ptr<CRangeGroup>> m_groups;
};

// What the analysis profile offers a worksheet: the selected ranges and the
// shared cursor and datum.
class CTestData : public CCustomControl {
public:
    class Source : public CDataPortSource {
    public:
        explicit Source(CTestData* owner) : m_owner(owner) {}
        IControl* GetOwner() override { return m_owner; }

    private:
        CTestData* m_owner;
    };

    CTestData() : m_source(this)
    {
        for (CDataPort* port : std::initializer_list<CDataPort*>{&main, &reference, &overlay, &cursor, &datum, &zoom})
            m_source.AddPort(port);
        m_cursorMarker.SetTime(0.0);
        m_datumMarker.SetTime(0.0);
        cursor.SetValue(nullptr, &m_cursorMarker);
        datum.SetValue(nullptr, &m_datumMarker);
    }
    ~CTestData() override
    {
        for (CDataPort* port : std::initializer_list<CDataPort*>{&main, &reference, &overlay, &cursor, &datum, &zoom})
            m_source.RemovePort(port);
    }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (out && IsEqualIID(iid, IID_IDataPortSource)) {
            *out = static_cast<IDataPortSource*>(&m_source);
            AddRef();
            return S_OK;
        }
        return CCustomControl::QueryInterface(iid, out);
    }
    // A "Data" component added to the sheet (which owns it).
    template <class Sheet>
    static CTestData* AddTo(Sheet* sheet)
    {
        auto* data = new CTestData();
        data->AddRef();
        data->Initialise();
        data->SetName(L"Data");
        data->SetGridRect(RECT{0, 0, 1, 1});
        sheet->AddControl(data);
        data->Release();
        return data;
    }
    const char* GetTypeName() override { return "Vexlo.TestData"; }
    tstring GetTypeDisplayName() override { return L"Data"; }
    tstring GetDefaultNameFormat() override { return L"Data [%i]"; }
    CRange* GetMainRange() override { return nullptr; }
    CRange* GetReferenceRange() override { return nullptr; }

    void SetMain(std::vector<CRange*> ranges)
    {
        m_main.assign(ranges.begin(), ranges.end());
        main.SetValue(nullptr, &m_main);
    }
    void SetReference(std::vector<CRange*> ranges)
    {
        m_reference.assign(ranges.begin(), ranges.end());
        reference.SetValue(nullptr, &m_reference);
    }
    void SetOverlay(std::vector<CRange*> ranges)
    {
        m_overlay.assign(ranges.begin(), ranges.end());
        overlay.SetValue(nullptr, &m_overlay);
    }
    CMarker* SharedCursor() { return &m_cursorMarker; }

    CRLDataPort main{"Main"}, reference{"Reference"}, overlay{"Overlay"};
    CMarkerDataPort cursor{"Cursor"}, datum{"Datum"};
    CRangeDataPort zoom{"Zoom"};

private:
    Source m_source;
    CRangeList m_main, m_reference, m_overlay;
    CMarker m_cursorMarker{nullptr, 0.0, 0.0f};
    CMarker m_datumMarker{nullptr, 0.0, 0.0f};
};

// A graph made by the worksheet's factory and placed in grid units (named
// as the Add command names it when no name is given); null when the factory
// does not know the kind or the worksheet refuses it.
inline CXYControl* CreateGraph(CWorksheet* sheet, const wchar_t* name, RECT grid)
{
    IControl* control = nullptr;
    if (!sheet->CreateControl(tdgraph::kTimeDistanceTypeName, &control) || !control) return nullptr;
    control->Initialise();
    return dynamic_cast<CXYControl*>(PlaceControl(sheet, control, name, grid));
}

// The picture of a component, drawn through its own paint path (or, asked
// for, its print path) into a DIB.
class CGraphPicture {
public:
    explicit CGraphPicture(CCustomControl* graph, bool printed = false)
    {
        RECT client{};
        ::GetClientRect(graph->GetWindow(), &client);
        width = client.right;
        height = client.bottom;
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        HDC screen = ::GetDC(nullptr);
        m_dc = ::CreateCompatibleDC(screen);
        ::ReleaseDC(nullptr, screen);
        m_bitmap = ::CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_bits), nullptr, 0);
        m_old = ::SelectObject(m_dc, m_bitmap);
        if (printed) {
            // Printing leaves the paper white where nothing is drawn.
            ::PatBlt(m_dc, 0, 0, width, height, WHITENESS);
            graph->PrintTo(m_dc);
        } else {
            graph->UpdateLayout();
            graph->DrawFrame(m_dc);
        }
        ::GdiFlush();
    }
    ~CGraphPicture()
    {
        ::SelectObject(m_dc, m_old);
        ::DeleteObject(m_bitmap);
        ::DeleteDC(m_dc);
    }
    COLORREF At(int x, int y) const
    {
        const DWORD v = m_bits[y * width + x];
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }
    // A 32-bit top-down BMP file of the picture.
    bool Save(const wchar_t* path) const
    {
        BITMAPINFOHEADER info{};
        info.biSize = sizeof(info);
        info.biWidth = width;
        info.biHeight = -height;
        info.biPlanes = 1;
        info.biBitCount = 32;
        const DWORD bytes = static_cast<DWORD>(width) * height * 4;
        BITMAPFILEHEADER file{};
        file.bfType = 0x4D42;
        file.bfOffBits = sizeof(file) + sizeof(info);
        file.bfSize = file.bfOffBits + bytes;
        HANDLE out = ::CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (out == INVALID_HANDLE_VALUE) return false;
        DWORD written = 0;
        bool ok = ::WriteFile(out, &file, sizeof(file), &written, nullptr) &&
                  ::WriteFile(out, &info, sizeof(info), &written, nullptr) &&
                  ::WriteFile(out, m_bits, bytes, &written, nullptr);
        ::CloseHandle(out);
        return ok;
    }
    int width = 0, height = 0;

private:
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
    DWORD* m_bits = nullptr;
};
