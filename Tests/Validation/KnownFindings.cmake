# Validation findings on main that the owner of the bundle is fixing: each listed test is registered but disabled,
# so CTest names it under "did not run" instead of failing every build. Remove a line when its bundle passes.
set(QVR_VALIDATION_KNOWN_FINDINGS
)
