/*
 * Answers questions about the launch count; in PlayCountService the third and fourth checks hold
 * on every multiple (3, 6, 9 and 4, 8, 12).
 */
#pragma once

class IPlayCount {
public:
    virtual ~IPlayCount() = default;
    virtual int GetPlayCount() = 0;
    virtual bool IsThirdPlay() = 0;
    virtual bool IsFirstPlay() = 0;
    virtual bool IsFourthPlay() = 0;
};
