/*
 * Builds a profile and a data block in memory and fills them, so a parsing test can look up names
 * without loading anything. The MathWorld constructor does all the work: units go into the profile
 * first, then channels and constants into the block, its child maths and the profile's maths. Both
 * objects live inside MathWorld, so the pointers it hands out last as long as it does.
 */
#pragma once
// A small world for parsing: a profile with a speed quantity and global
// maths, and a data block with channel descriptors and local maths.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/units/Units.h"
#include "data/ChannelDescriptor.h"
#include "data/ChannelDescriptorBlock.h"
#include "data/ChannelProfile.h"
#include "data/DataBlock.h"
#include "mathlang/constants/MathBlock.h"
#include "mathlang/constants/MathConstant.h"

class TestMathProfile : public CChannelProfile {
public:
    TestMathProfile() : m_maths(this) {}
    CMathBlock* GetMaths() override { return &m_maths; }
    // A null block stands for the profile's own overrides; a given block is searched as it is.
    CChannelDescriptor* FindDescriptor(const CQualifiedName& name, CChannelDescriptorBlock* block) override
    {
        return CChannelProfile::FindDescriptor(name, block ? block : GetOverrides());
    }

private:
    CMathBlock m_maths;
};

class TestMathDataBlock : public CDataBlock {
public:
    // The maths and the base class get the same profile, so both resolve against one set of units.
    explicit TestMathDataBlock(CChannelProfile* profile) : m_maths(profile) { SetProfile(profile); }
    CMathBlock* GetMathBlock() override { return &m_maths; }

private:
    CMathBlock m_maths;
};

class MathWorld {
public:
    MathWorld() : m_block(&m_profile)
    {
        IQuantityMgr* manager = nullptr;
        if (CreateQuantityMgr(&manager)) {
            m_profile.SetQuantityMgr(manager);
            IQuantity* speed = manager->AddQuantity("m/s", L"Speed", "m.s-1");
            EXPECT_NE(speed, nullptr);
            if (!speed) return;
            speed->AddUnit(L"Metres per second", "m/s", L"m/s");
            speed->AddUnit(L"Kilometres per hour", "km/h", L"km/h");
            speed->AddUnit(L"Miles per hour", "mph", L"mph");
            IQuantity* length = manager->AddQuantity("m", L"Length", "m");
            length->AddUnit(L"Metres", "m", L"m");
            length->AddUnit(L"Millimetres", "mm", L"mm");
        }
        AddChannel("Speed", "km/h");
        AddChannel("Rpm", "");
        AddChannel("Wheel Speed FL", "km/h");
        // "Both" is added as a channel here and as a constant below, so a test can see which of
        // the two a name lookup prefers.
        AddChannel("Both", "");
        AddChannel("Block:Qualified", "");
        AddConstant(m_block.GetMathBlock(), "Gear", "3.5", "m");
        AddConstant(m_block.GetMathBlock(), "Both", "1", "");
        // The child is filled before it is moved into the block's maths, because the pointer is
        // null afterwards.
        auto child = std::make_unique<CMathBlock>(&m_profile);
        AddConstant(child.get(), "Child", "2", "");
        m_block.GetMathBlock()->AddChild(std::move(child));
        AddConstant(m_profile.GetMaths(), "Global", "9.81", "");
    }

    void AddChannel(const char* name, const std::string& unit)
    {
        auto ownedDescriptor = std::make_unique<CNumericChannelDescriptor>(CQualifiedName(name));
        auto* descriptor = ownedDescriptor.get();
        // An empty unit leaves the descriptor's display unit untouched.
        if (!unit.empty()) descriptor->SetDisplayUnitName(unit);
        m_block.GetDescriptorBlock()->AddDescriptor(std::move(ownedDescriptor));
    }
    static void AddConstant(CMathBlock* block, const char* name, const char* value, const char* unit)
    {
        block->GetConstants().AddConstant(std::make_unique<CMathConstant>(name, value, "Vexlo.Float", unit));
    }

    CChannelProfile* Profile() { return &m_profile; }
    CDataBlock* Block() { return &m_block; }

private:
    // Must stay before m_block, whose constructor receives its address.
    TestMathProfile m_profile;
    TestMathDataBlock m_block;
};
