#pragma once

namespace quorbi {

// How an animated value travels to a new target: a spring, the standard ease-in-out timing
// curve or a straight line, optionally after a delay and optionally repeated forever.
class AnimationCurve {
public:
    enum class Kind { Spring, EaseInOut, Linear };

    // The curve of an animation that names none: ease-in-out over this many seconds.
    static constexpr double kDefaultDuration = 0.35;

    // A spring of unit mass: stiffness (2π / response)², damping 2 × dampingFraction × 2π / response.
    static AnimationCurve spring(double response, double dampingFraction);
    static AnimationCurve easeInOut(double duration);
    static AnimationCurve linear(double duration);
    static AnimationCurve defaultCurve() { return easeInOut(kDefaultDuration); }

    AnimationCurve delayed(double seconds) const;
    // Runs a timing curve again and again; with autoreverse every second run goes backwards.
    // A spring does not repeat.
    AnimationCurve repeatingForever(bool autoreverses) const;

    Kind kind() const { return m_kind; }
    double duration() const { return m_duration; }
    double response() const { return m_response; }
    double dampingFraction() const { return m_dampingFraction; }
    double delay() const { return m_delay; }
    bool repeats() const { return m_repeats && m_kind != Kind::Spring; }
    bool autoreverses() const { return m_autoreverses; }

    // False for a curve that cannot be run (NaN, infinite or negative numbers, a response of 0);
    // a value then jumps to its target.
    bool isUsable() const;

    // Where a value stands `elapsed` seconds after it left `from` with `velocity` for `target`
    // (the delay already taken off; before 0 it holds `from`).
    struct Sample {
        double value = 0.0;
        double velocity = 0.0;
        bool finished = false;
    };
    Sample sample(double from, double velocity, double target, double elapsed) const;

    // The cubic Bézier timing curve (0.42, 0) (0.58, 1): progress for a fraction of the time,
    // and the slope of progress over time there.
    static double easeInOutProgress(double timeFraction);
    static double easeInOutSlope(double timeFraction);

    // A damped spring's displacement from its rest point and velocity after t seconds.
    struct SpringState {
        double displacement = 0.0;
        double velocity = 0.0;
    };
    static SpringState springAt(double displacement, double velocity, double response, double dampingFraction,
                                double t);

    // A spring counts as at rest once both are within these.
    static constexpr double kRestDistance = 1e-3;
    static constexpr double kRestSpeed = 1e-3;

private:
    AnimationCurve(Kind kind, double duration, double response, double dampingFraction);

    Kind m_kind = Kind::EaseInOut;
    double m_duration = kDefaultDuration;
    double m_response = 0.0;
    double m_dampingFraction = 0.0;
    double m_delay = 0.0;
    bool m_repeats = false;
    bool m_autoreverses = false;
};

} // namespace quorbi
