# What bench/run.sh and bench/side_by_side.sh share, sourced from the project's top after the
# bench preset is built: its programs, the listings under build/bench-data (made when missing or
# older than the generator), the builds of the kernels below the one this processor runs, and the
# timing of one run. Each conversion writes a fresh output file under build/bench-data.
# QUORBEL_BENCH_BUILD names another build folder that holds the benchmark tools.

build=${QUORBEL_BENCH_BUILD:-build/bench}
generator=$build/bench/generate_listing
floor=$build/bench/read_floor
framing=$build/bench/framing_floor
program=$build/quorbel
data=build/bench-data
out=$data/out.bin
mkdir -p "$data"

# The generator's options for a "wild" listing, as listings come in: a fifth of the values in
# hexadecimal, a tenth in octal, CR LF line ends, ", " between the values of a third of the lines,
# and the keyword in any case.
wild=(--hex=20 --octal=10 --crlf --spaced=33 --any-case)

# generate NAME GENERATOR-OPTIONS...: the path of the listing, made when missing or stale.
generate() {
    local name=$1
    shift
    local path=$data/$name.lst
    if [ ! -s "$path" ] || [ "$generator" -nt "$path" ]; then
        "$generator" "$@" >"$path.part"
        mv "$path.part" "$path"
    fi
    echo "$path"
}

# kernel_of FRAMING_FLOOR: the kernel that a build's framing floor says it ran.
kernel_of() {
    "$1" </dev/null | sed -n 's/.* with the \(.*\) kernel.*/\1/p'
}

# presets_below KERNEL: the bench build, then, when KERNEL is AVX2, the build without it
# (bench-sse2), then the build of the portable kernel alone.
presets_below() {
    local kernel=$1
    echo bench
    if [ "$kernel" = avx2 ]; then
        echo bench-sse2
    fi
    echo bench-portable
}

# wall_time COMMAND INPUT: microseconds of one run of COMMAND with INPUT as standard input.
wall_time() {
    local command=$1 input=$2
    rm -f "$out"
    local start=${EPOCHREALTIME/./}
    "$command" "$out" <"$input" >/dev/null
    local end=${EPOCHREALTIME/./}
    echo $((end - start))
}

median() {
    sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
