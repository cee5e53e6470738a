# Tests of the Windows build that cannot run under Wine, each with the reason ("name|reason").
# They still build; only running them is skipped.
set(QIVO_WINE_OMITIDOS
  "inst_tst_instalacion|checks the Linux installation (desktop entries, share/qivo, lintian)"
)
