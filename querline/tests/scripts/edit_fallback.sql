-- env: VISUAL=/nonexistent/editor
edit "a;echo injected"
edit "it's;echo injected"
edit b
