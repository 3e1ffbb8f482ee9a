# The verification tests run the built pagehost with both plug-ins and its verification library.
add_dependencies(${name} pagehost pmverify Quillmark Moirette-LT)
