// Positions of the sun and new moons from published series, for checking
// the calendar tables of the runtime against an independent computation.
//
// The sun: the abbreviated VSOP87 series of the earth (Meeus, Astronomical
// Algorithms, 2nd ed., appendix III) with the FK5 correction, the IAU 1980
// nutation in longitude and the annual aberration (chapters 22 and 25).
// New moons: the mean lunation with its periodic and planetary corrections
// (chapter 49). Universal time from dynamical time through the delta-T
// polynomials of Espenak and Meeus. Times are Julian days.
#pragma once

namespace vel::lunartest {

// Apparent geocentric longitude of the sun, in degrees [0, 360), at a
// Julian ephemeris day.
double ApparentSolarLongitude(double julianEphemerisDay);

// The Julian ephemeris day when the sun's apparent longitude is `degrees`,
// searched near `estimate`.
double SolarLongitudeMoment(double degrees, double estimate);

// The Julian ephemeris day of new moon number `lunation` (0: the new moon
// of 6 January 2000).
double NewMoonMoment(int lunation);

// TT - UT in seconds at a fractional year.
double DeltaTSeconds(double year);

// Universal time of a Julian ephemeris day.
double UniversalTime(double julianEphemerisDay);

}  // namespace vel::lunartest
