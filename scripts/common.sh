#!/usr/bin/env bash
# Shared set-up of scripts/run and scripts/test: installs what a fresh Debian 12
# machine lacks (and nothing when all is there), then configures and builds.

set -euo pipefail

project_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${VELLUM_BUILD_DIR:-$project_dir/build}"

vellum_packages=(
    build-essential cmake pkg-config ccache git ca-certificates
    juce-modules-source juce-tools
    libcurl4-openssl-dev libpng-dev libjpeg-dev libfreetype-dev libfontconfig1-dev
    libgtk-3-dev libwebkit2gtk-4.0-dev
    libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
    xvfb xauth x11-utils imagemagick xdotool
    fonts-opendin fonts-urw-base35 qpdf poppler-utils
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

# Arguments are the targets to build; none builds everything.
configure_and_build()
{
    cmake -S "$project_dir" -B "$build_dir"
    local targets=()
    local target
    for target in "$@"; do
        targets+=(--target "$target")
    done
    cmake --build "$build_dir" --parallel "$(nproc)" "${targets[@]}"
}
