# Shared by the scripts: where things are and how to run a command as another user.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# SANITIZE=1: a Debug build with AddressSanitizer and UndefinedBehaviorSanitizer, kept apart.
SANITIZE="${SANITIZE:-0}"
if [ "$SANITIZE" = 1 ]; then
    BUILD_DIR="${BUILD_DIR:-$ROOT/build-sanitize}"
    BUILD_TYPE=Debug
else
    BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
fi
PG_VERSION=15
PG_CLUSTER=main
PG_PORT=5432
source "$ROOT/db/role.env"
DB_NAME=torvek_erp
export PGPASSWORD="$DB_PASSWORD"

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

as_postgres() {
    if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else sudo -u postgres "$@"; fi
}

say() {
    printf '== %s\n' "$*"
}
