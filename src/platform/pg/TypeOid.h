/*
 * Lets code compare the numeric type of a result column with a name; the numbers are the server's
 * own and have to stay as they are.
 */
#pragma once

#include <cstdint>

namespace quorbi::pg {

// The server's fixed identifiers of the built-in types a result column may have.
namespace TypeOid {
inline constexpr std::uint32_t boolean = 16;
inline constexpr std::uint32_t name = 19;
inline constexpr std::uint32_t int8 = 20;
inline constexpr std::uint32_t int2 = 21;
inline constexpr std::uint32_t int4 = 23;
inline constexpr std::uint32_t text = 25;
inline constexpr std::uint32_t json = 114;
inline constexpr std::uint32_t float4 = 700;
inline constexpr std::uint32_t float8 = 701;
inline constexpr std::uint32_t bpchar = 1042;
inline constexpr std::uint32_t varchar = 1043;
inline constexpr std::uint32_t date = 1082;
inline constexpr std::uint32_t time = 1083;
inline constexpr std::uint32_t timestamp = 1114;
inline constexpr std::uint32_t timestamptz = 1184;
inline constexpr std::uint32_t numeric = 1700;
inline constexpr std::uint32_t uuid = 2950;
// In binary form a jsonb value starts with a version byte before its text, which a json value does
// not have.
inline constexpr std::uint32_t jsonb = 3802;
} // namespace TypeOid

} // namespace quorbi::pg
