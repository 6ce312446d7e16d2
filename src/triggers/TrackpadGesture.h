#pragma once

#include "shared/OptionEnumerations.h"

#include <array>
#include <string_view>
#include <utility>

namespace quorbi::triggers {

// The trackpad trigger as stored in the settings (`trackpadGestureTrigger`); the stored text is
// the case's raw text, matched exactly.
enum class TrackpadGesture { threeFingerTap, threeFingerDoubleTap };

} // namespace quorbi::triggers

namespace quorbi {

template <> struct OptionCases<triggers::TrackpadGesture> {
    using TrackpadGesture = triggers::TrackpadGesture;
    static constexpr std::array<std::pair<TrackpadGesture, std::string_view>, 2> cases{
        {{TrackpadGesture::threeFingerTap, "ThreeFingerTap"},
         {TrackpadGesture::threeFingerDoubleTap, "ThreeFingerDoubleTap"}}};
};

} // namespace quorbi

namespace quorbi::triggers {

// Counted taps that make the gesture.
constexpr int tapsNeeded(TrackpadGesture gesture)
{
    return gesture == TrackpadGesture::threeFingerDoubleTap ? 2 : 1;
}

} // namespace quorbi::triggers
