#pragma once
// What maths items and constants share, so that the maths dialogs can edit,
// remove, copy and paste both alike.

#include <windows.h>

#include <memory>

class CMathBlock;
class IChunkReader;
class IChunkWriter;
class IEditMathContext;

class IMathBase {
public:
    virtual CMathBlock* GetBlock() = 0;
    virtual bool IsActive() = 0;
    virtual void SetActive(bool active) = 0;
    virtual bool CanMoveUp() = 0;
    virtual bool CanMoveDown() = 0;
    virtual bool MoveUp() = 0;
    virtual bool MoveDown() = 0;
    virtual bool Edit(HWND parent, IEditMathContext* context) = 0;
    virtual const char* GetTypeName() = 0;
    virtual bool Load(IChunkReader* reader) = 0;
    virtual bool Save(IChunkWriter* writer) = 0;
    // Takes the object out of its list and hands it over; null when it is
    // in none.
    [[nodiscard]] virtual std::unique_ptr<IMathBase> Remove() = 0;
    virtual ~IMathBase() = default;
};
