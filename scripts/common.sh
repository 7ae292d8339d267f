#!/usr/bin/env bash
# Shared set-up of scripts/run and scripts/test: installs what a fresh Debian 12
# machine lacks (and nothing when all is there), then configures and builds.

set -euo pipefail

project_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${VELLUM_BUILD_DIR:-$project_dir/build}"
fonts_dir="${VELLUM_FONTS_DIR:-$project_dir/.cache/fonts}"
montserrat_package="@expo-google-fonts/montserrat@0.4.2"
montserrat_tarball="expo-google-fonts-montserrat-0.4.2.tgz"

vellum_packages=(
    build-essential cmake pkg-config ccache git ca-certificates
    juce-modules-source juce-tools
    libcurl4-openssl-dev libpng-dev libjpeg-dev libfreetype-dev libfontconfig1-dev
    libgtk-3-dev libwebkit2gtk-4.0-dev
    libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev nlohmann-json3-dev libsimdjson-dev
    xvfb xauth x11-utils imagemagick xdotool
    fonts-opendin fonts-urw-base35 fonts-dejavu-core fonts-noto-core fonts-noto-cjk fonts-noto-color-emoji fonts-symbola qpdf poppler-utils libxml2-utils libglib2.0-bin desktop-file-utils
)

as_root()
{
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    else
        sudo "$@"
    fi
}

install_missing_packages()
{
    local missing=()
    local package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$package")
        fi
    done

    if [ "${#missing[@]}" -eq 0 ]; then
        return 0
    fi

    echo "Installing: ${missing[*]}"
    as_root apt-get update
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}

# The fonts compiled into the program: Montserrat from its npm package, whose
# tarball must match the SHA-256 kept in resources/fonts, and the DIN-style face
# from Debian's fonts-opendin. Nothing is fetched when the cache has them.
fetch_fonts()
{
    mkdir -p "$fonts_dir"

    local din
    din="$(dpkg -L fonts-opendin 2>/dev/null | grep '/OSP-DIN\.ttf$' | head -n 1 || true)"
    if [ -z "$din" ] || [ ! -f "$din" ]; then
        echo "error: OSP-DIN.ttf not found; is the Debian package fonts-opendin installed?" >&2
        return 1
    fi
    cmp -s "$din" "$fonts_dir/OSP-DIN.ttf" || install -m 0644 "$din" "$fonts_dir/OSP-DIN.ttf"

    local weights=(Regular SemiBold Bold)
    local numbered=(400Regular 600SemiBold 700Bold)
    local weight missing=0
    for weight in "${weights[@]}"; do
        [ -f "$fonts_dir/Montserrat-$weight.ttf" ] || missing=1
    done
    [ "$missing" -eq 1 ] || return 0

    # Debian's npm conflicts with Node.js builds from elsewhere: only a machine
    # with no npm at all gets Debian's.
    command -v npm >/dev/null 2>&1 || install_missing_packages nodejs npm

    local work
    work="$(mktemp -d "$fonts_dir/.fetch.XXXXXX")"
    # Node carries its own list of authorities; let it also trust the system's,
    # as every other download of the set-up does.
    local system_authorities=/etc/ssl/certs/ca-certificates.crt
    [ -f "$system_authorities" ] && export NODE_EXTRA_CA_CERTS="${NODE_EXTRA_CA_CERTS:-$system_authorities}"

    if ! (cd "$work" && npm pack --ignore-scripts --loglevel=error "$montserrat_package" >/dev/null \
            && sha256sum --check --strict "$project_dir/resources/fonts/SHA256SUMS"); then
        rm -rf "$work"
        echo "error: $montserrat_package could not be fetched, or its tarball does not match resources/fonts/SHA256SUMS" >&2
        return 1
    fi

    local i
    for i in "${!weights[@]}"; do
        local member="package/${numbered[$i]}/Montserrat_${numbered[$i]}.ttf"
        tar -xzf "$work/$montserrat_tarball" -C "$work" "$member"
        mv -f "$work/$member" "$fonts_dir/Montserrat-${weights[$i]}.ttf"
    done
    rm -rf "$work"
}

# Extra options for the configure step, set by a script before it builds.
cmake_options=()

# Arguments are the targets to build; none builds everything.
configure_and_build()
{
    fetch_fonts
    cmake -S "$project_dir" -B "$build_dir" -DVELLUM_FONTS_DIR="$fonts_dir" "${cmake_options[@]}"
    local targets=()
    local target
    for target in "$@"; do
        targets+=(--target "$target")
    done
    cmake --build "$build_dir" --parallel "$(nproc)" "${targets[@]}"
}
